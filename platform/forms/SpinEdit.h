// A spin edit: a number in an edit field with two arrow buttons beside it.
//
// The rules:
// - Value is the integer written in the text, or MinValue when the text is not an integer
//   (empty, a lone sign, a decimal, letters pasted in, or beyond the 32-bit range).
// - Typing accepts only digits, "+", "-" and the decimal separator (and the editing and
//   clipboard keys); any other character sounds the beep and is dropped. Typed text is not
//   limited to the range while the field has the focus; when it loses the focus, a value
//   outside the range is replaced by the nearer bound.
// - SetValue, each step of the arrow buttons and each Up or Down key (step = Increment) limit
//   the value to the range.
// - With EditorEnabled off the text cannot be typed, deleted, cut or pasted (a typed character
//   beeps); the arrow buttons and the Up and Down keys still step.
// - OnChange runs whenever the text changes: typing, the arrows, the keys, or code.
// The range limits only when MinValue < MaxValue; set the range before the value.
#pragma once
#include <string>
#include "platform/forms/WinControl.h"

class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TComponent* owner);

    int MinValue() const { return minValue_; }
    void SetMinValue(int v) { minValue_ = v; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v) { maxValue_ = v; }
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }

    int Value() const;
    void SetValue(int v);

    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool e);

    // The text as shown (8-bit, UTF-8). Setting it is not limited to the range.
    std::string Text() const { return text_; }
    void SetText(const std::string& text);

    TNotifyEvent OnChange;
    virtual void Change();

    // One step up or down, as the arrow buttons do.
    void UpClick();
    void DownClick();

    void KeyDown(WORD& key, TShiftState shift) override;
    // Space is not a character of a number: it is refused.
    bool ActsOnSpace() const override { return false; }

protected:
    void ColorChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;

private:
    friend class TSpinEditWidget;
    // The field lost the focus: a value outside the range goes to the nearer bound.
    void Exit();
    // The widget's text changed.
    void TextEdited(const std::string& text);
    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    bool editorEnabled_ = true;
    std::string text_ = "0";
};

// The rules above on their own.
namespace spinedit {
// The integer written in `text` (an optional sign, then decimal digits, within the 32-bit
// range), or `fallback` when there is none.
int ValueOfText(const std::string& text, int fallback);
// `v` limited to [min, max] when min < max; otherwise `v` unchanged.
int Limit(long long v, int min, int max);
// Whether a typed character is accepted: digits, "+", "-" and `decimalSeparator`.
bool AcceptsChar(char32_t ch, char32_t decimalSeparator);
}  // namespace spinedit
