// A memo: an editable multi-line text, with the usual editing keys and the clipboard keys
// (Ctrl+C, Ctrl+X, Ctrl+V). Keys still reach the form's key preview first.
#pragma once
#include <string>
#include "platform/forms/WinControl.h"

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);

    // The text's lines. Changing the list changes the text (and runs OnChange).
    TStrings Lines;

    // The whole text, its lines joined by CR LF (no line break after the last line). Setting
    // it breaks lines at CR LF, a lone CR or a lone LF; setting the text it already has does
    // nothing. The text is 8-bit: UTF-8 where it is valid UTF-8, other bytes read as Latin-1.
    std::string Text() const;
    void SetText(const std::string& text);
    void Clear() { SetText(std::string()); }

    // With WordWrap on (the default) long lines wrap at the memo's width.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);

    // Runs after every change of the text: typing, cutting, pasting, or code.
    TNotifyEvent OnChange;
    virtual void Change();

protected:
    void ColorChanged() override;
    void FontChanged() override;

private:
    // The widget's text changed: follow it in Lines and run OnChange.
    void TextEdited();
    void LinesChanged();
    std::string text_;
    bool wordWrap_ = true;
    bool syncing_ = false;
};
