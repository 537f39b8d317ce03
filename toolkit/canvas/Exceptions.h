// The platform's exception kinds and their message texts.
#pragma once
#include <stdexcept>
#include <string>

// Base of every error the programs can meet; Message is what the error box shows.
class Exception : public std::exception {
public:
    // Taken by value and moved, so the temporary text a derived class builds is not copied again.
    explicit Exception(std::string message) : Message(std::move(message)) {}
    // The pointer leads into Message: it holds only while this object lives and Message is
    // unchanged.
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

// A silent abort: the error box ignores it.
class EAbort : public Exception { public: EAbort() : Exception("Operation aborted") {} };
class ERangeError : public Exception { public: ERangeError() : Exception("Range check error") {} };
class EInvalidOp : public Exception {
public: EInvalidOp() : Exception("Invalid floating point operation") {} };
// Like its siblings it derives straight from Exception, so a handler for EInvalidOp does not catch
// it.
class EZeroDivide : public Exception {
public: EZeroDivide() : Exception("Floating point division by zero") {} };
// The name is appended as given, unquoted; an empty one leaves the text ending in a blank.
class EFOpenError : public Exception {
public: explicit EFOpenError(const std::string& name) : Exception("Cannot open file " + name) {} };
class EFCreateError : public Exception {
public: explicit EFCreateError(const std::string& name) : Exception("Cannot create file " + name) {} };
class EWriteError : public Exception { public: EWriteError() : Exception("Stream write error") {} };
class EReadError : public Exception { public: EReadError() : Exception("Stream read error") {} };
class EInvalidGraphic : public Exception {
public: EInvalidGraphic() : Exception("Bitmap image is not valid") {} };
// The code survives only as decimal text: EJPEG(42) gives "JPEG error #42".
class EJPEG : public Exception {
public: explicit EJPEG(int code) : Exception("JPEG error #" + std::to_string(code)) {} };
class EClipboardException : public Exception {
public: EClipboardException() : Exception("Cannot open clipboard") {} };
// The thrower supplies the whole text; no prefix is added.
class EOutOfResources : public Exception {
public: explicit EOutOfResources(const std::string& m) : Exception(m) {} };
