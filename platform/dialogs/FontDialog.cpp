// The font dialog, built from Qt widgets. Its families are the scalable families fontconfig
// lists, the same ones the canvas finds its faces among, so what is chosen is what is drawn.
//
//   +- Font --------------+- Font style -+- Size ---+
//   | [family list]       | Regular      | [  8 ]   |
//   |                     | Italic       | [list]   |
//   |                     | Bold         |          |
//   |                     | Bold Italic  |          |
//   +- Effects -----------+- Sample -----------------+
//   | [] Strikeout        |   AaBbYyZz               |
//   | [] Underline        |                          |
//   | Colour: [Black  v]  |                          |
//   +---------------------+-------------[OK] [Cancel]+
#include "platform/dialogs/FontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/FontFaces.h"
#include "toolkit/canvas/Types.h"

namespace {

TFontDialogHook& Hook() {
    static TFontDialogHook hook;
    return hook;
}

bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Scalable families installed, sorted without regard to case.
std::vector<std::string> InstalledFamilies() {
    std::vector<std::string> out = fontengine::ScalableFamilies();
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    return out;
}

// The 16 basic colours, as the colour grids show them.
struct NamedColour {
    const char* name;
    TColor color;
};
constexpr NamedColour kColours[] = {
    {"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen},   {"Olive", clOlive},
    {"Navy", clNavy},   {"Purple", clPurple}, {"Teal", clTeal},     {"Silver", clSilver},
    {"Grey", clGray},   {"Red", clRed},       {"Lime", clLime},     {"Yellow", clYellow},
    {"Blue", clBlue},   {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite},
};

// The sizes offered in the list, as the desktop's font dialogs offer them; any other size in
// the dialog's range can be typed.
constexpr int kListSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};

QColor QColorOf(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

int StyleIndexOf(TFontStyles s) { return ((s & fsBold) ? 2 : 0) + ((s & fsItalic) ? 1 : 0); }

int ClampSize(int points) { return std::clamp(points, kFontDialogMinSize, kFontDialogMaxSize); }

// The sample text in its font: at its own size where it fits the box, otherwise scaled down
// until it does, so that the whole text shows whatever the size.
class SampleLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        const QRect box = contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const QRect ink = fontMetrics().boundingRect(box, static_cast<int>(alignment()), text());
        if (box.contains(ink)) {
            QLabel::paintEvent(e);
            return;
        }
        const qreal scale = std::min(static_cast<qreal>(box.width()) / ink.width(),
                                     static_cast<qreal>(box.height()) / ink.height());
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.translate(box.center());
        p.scale(scale, scale);
        p.translate(-ink.center());
        p.drawText(ink, static_cast<int>(alignment()), text());
    }

private:
    static constexpr int kMargin = 4;
};

// The widgets of one showing. Object names let tests find them.
class FontDialogWidget : public QDialog {
public:
    FontDialogWidget(QWidget* parent, const TFont& font, bool effects) : QDialog(parent), font_(font) {
        setWindowTitle(QStringLiteral("Font"));
        setObjectName(QStringLiteral("fontDialog"));

        auto* grid = new QGridLayout(this);

        families_ = new QListWidget(this);
        families_->setObjectName(QStringLiteral("familyList"));
        // The font's own name, as the caller names it, listed first where no family of that
        // name is installed, so that OK without a change keeps it.
        const std::string shown = FontDialogFamilyFor(font);
        std::vector<std::string> names = InstalledFamilies();
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, shown); }))
            names.insert(names.begin(), shown);
        for (const std::string& n : names) {
            auto* item = new QListWidgetItem(QString::fromStdString(n), families_);
            if (SameName(n, shown) && families_->currentItem() == nullptr) families_->setCurrentItem(item);
        }
        grid->addWidget(Titled(QStringLiteral("&Font:"), families_), 0, 0);

        styles_ = new QListWidget(this);
        styles_->setObjectName(QStringLiteral("styleList"));
        for (const char* s : kStyles) styles_->addItem(QString::fromLatin1(s));
        styles_->setCurrentRow(StyleIndexOf(font.Style()));
        grid->addWidget(Titled(QStringLiteral("Font st&yle:"), styles_), 0, 1);

        auto* sizeBox = new QWidget(this);
        auto* sizeLayout = new QVBoxLayout(sizeBox);
        sizeLayout->setContentsMargins(0, 0, 0, 0);
        sizeEdit_ = new QLineEdit(sizeBox);
        sizeEdit_->setObjectName(QStringLiteral("sizeEdit"));
        sizeEdit_->setValidator(new QIntValidator(kFontDialogMinSize, kFontDialogMaxSize, sizeEdit_));
        sizeEdit_->setText(QString::number(ClampSize(font.Size())));
        sizes_ = new QListWidget(sizeBox);
        sizes_->setObjectName(QStringLiteral("sizeList"));
        for (int s : kListSizes) sizes_->addItem(QString::number(s));
        SelectListedSize();
        sizeLayout->addWidget(sizeEdit_);
        sizeLayout->addWidget(sizes_);
        grid->addWidget(Titled(QStringLiteral("&Size:"), sizeBox), 0, 2);

        auto* effectsBox = new QGroupBox(QStringLiteral("Effects"), this);
        effectsBox->setObjectName(QStringLiteral("effectsBox"));
        auto* effectsLayout = new QVBoxLayout(effectsBox);
        strikeOut_ = new QCheckBox(QStringLiteral("Stri&keout"), effectsBox);
        strikeOut_->setObjectName(QStringLiteral("strikeOutBox"));
        strikeOut_->setChecked((font.Style() & fsStrikeOut) != 0);
        underline_ = new QCheckBox(QStringLiteral("&Underline"), effectsBox);
        underline_->setObjectName(QStringLiteral("underlineBox"));
        underline_->setChecked((font.Style() & fsUnderline) != 0);
        colours_ = new QComboBox(effectsBox);
        colours_->setObjectName(QStringLiteral("colorBox"));
        FillColours(font.Color());
        effectsLayout->addWidget(strikeOut_);
        effectsLayout->addWidget(underline_);
        auto* colourLabel = new QLabel(QStringLiteral("&Colour:"), effectsBox);
        colourLabel->setBuddy(colours_);  // the mnemonic of a label works through its buddy
        effectsLayout->addWidget(colourLabel);
        effectsLayout->addWidget(colours_);
        effectsBox->setVisible(effects);
        grid->addWidget(effectsBox, 1, 0);

        auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
        auto* sampleLayout = new QVBoxLayout(sampleBox);
        sample_ = new SampleLabel(QStringLiteral("AaBbYyZz"), sampleBox);
        sample_->setObjectName(QStringLiteral("sampleLabel"));
        sample_->setAlignment(Qt::AlignCenter);
        sample_->setFixedSize(240, 72);  // a large size is scaled down to fit, not grown
        sampleLayout->addWidget(sample_);
        grid->addWidget(sampleBox, 1, 1, 1, 2);

        buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons_->setObjectName(QStringLiteral("buttons"));
        grid->addWidget(buttons_, 2, 0, 1, 3);

        connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(families_, &QListWidget::currentRowChanged, this, [this] { Update(); });
        connect(styles_, &QListWidget::currentRowChanged, this, [this] { Update(); });
        connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& t) {
            if (!t.isEmpty()) sizeEdit_->setText(t);
        });
        connect(sizeEdit_, &QLineEdit::textChanged, this, [this] {
            SelectListedSize();
            Update();
        });
        connect(strikeOut_, &QCheckBox::toggled, this, [this] { Update(); });
        connect(underline_, &QCheckBox::toggled, this, [this] { Update(); });
        connect(colours_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
        Update();
    }

    // The font as the dialog shows it now (valid while the size entry is acceptable).
    TFont Chosen() const {
        TFont f = font_;
        const QListWidgetItem* family = families_->currentItem();
        if (family != nullptr) f.SetName(family->text().toStdString());
        f.SetSize(ClampSize(sizeEdit_->text().toInt()));
        const int style = styles_->currentRow() < 0 ? 0 : styles_->currentRow();
        TFontStyles s = 0;
        if (style & 2) s |= fsBold;
        if (style & 1) s |= fsItalic;
        if (underline_->isChecked()) s |= fsUnderline;
        if (strikeOut_->isChecked()) s |= fsStrikeOut;
        f.SetStyle(s);
        // The colour the dialog opened with stays exactly as it was (a system colour is
        // shown as the basic colour it resolves to) until another is picked.
        if (colours_->currentIndex() == openingColour_) f.SetColor(font_.Color());
        else f.SetColor(static_cast<TColor>(colours_->currentData().toInt()));
        return f;
    }

protected:
    // The list can bring its current size into view only once it has its size on the screen.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (sizes_->currentItem() != nullptr) sizes_->scrollToItem(sizes_->currentItem(), QAbstractItemView::PositionAtCenter);
    }

private:
    // Selects the size the entry shows in the list and brings it into view; a size the list
    // does not hold leaves it without a selection, scrolled to the nearest size it holds.
    void SelectListedSize() {
        const int size = sizeEdit_->text().toInt();
        int nearest = 0;
        for (int i = 0; i < sizes_->count(); ++i)
            if (std::abs(kListSizes[i] - size) < std::abs(kListSizes[nearest] - size)) nearest = i;
        const QSignalBlocker quiet(sizes_);  // selecting must not write the entry back
        if (kListSizes[nearest] == size) {
            sizes_->setCurrentRow(nearest);
        } else {
            sizes_->setCurrentRow(-1);
            sizes_->clearSelection();
        }
        sizes_->scrollToItem(sizes_->item(nearest), QAbstractItemView::PositionAtCenter);
    }

    QWidget* Titled(const QString& title, QWidget* content) {
        auto* box = new QWidget(this);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(title, box);
        label->setBuddy(content);
        layout->addWidget(label);
        layout->addWidget(content);
        return box;
    }

    // The 16 colours, the current one selected (a system colour by the colour it shows); a
    // colour that is none of them is kept as an extra first entry, so OK without a change
    // keeps it.
    void FillColours(TColor current) {
        const TColor rgb = ColorToRGB(current) & 0xFFFFFF;
        int match = -1;
        for (int i = 0; i < 16; ++i)
            if (kColours[i].color == rgb) match = i;
        if (match < 0) AddColour(QStringLiteral("Custom"), current);
        for (const NamedColour& c : kColours) AddColour(QString::fromLatin1(c.name), c.color);
        colours_->setCurrentIndex(match < 0 ? 0 : match);
        openingColour_ = colours_->currentIndex();
    }

    void AddColour(const QString& name, TColor c) {
        QPixmap swatch(16, 12);
        swatch.fill(QColorOf(c));
        colours_->addItem(QIcon(swatch), name, QVariant(static_cast<int>(c)));
    }

    void Update() {
        buttons_->button(QDialogButtonBox::Ok)->setEnabled(sizeEdit_->hasAcceptableInput());
        if (!sizeEdit_->hasAcceptableInput()) return;
        const TFont f = Chosen();
        QFont q(QString::fromStdString(f.Name()));
        // Sizes are points at 96 pixels an inch, as on the canvas.
        q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.Size() * 96.0 / 72.0))));
        q.setBold((f.Style() & fsBold) != 0);
        q.setItalic((f.Style() & fsItalic) != 0);
        q.setUnderline((f.Style() & fsUnderline) != 0);
        q.setStrikeOut((f.Style() & fsStrikeOut) != 0);
        sample_->setFont(q);
        QPalette pal = sample_->palette();
        pal.setColor(QPalette::WindowText, QColorOf(f.Color()));
        sample_->setPalette(pal);
    }

    TFont font_;
    QListWidget* families_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colours_ = nullptr;
    int openingColour_ = -1;
    QLabel* sample_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace

std::string FontDialogFamilyFor(const TFont& font) {
    const std::vector<std::string> installed = InstalledFamilies();
    for (const std::string& n : installed)
        if (SameName(n, font.Name())) return n;
    return font.Name();
}

bool TFontDialog::Execute() {
    const TFont before = font_;
    bool ok;
    if (Hook()) {
        ok = Hook()(*this);
    } else {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            throw Exception("The font dialog needs the application to be running");
        FontDialogWidget dlg(QApplication::activeWindow(), font_, (options_ & fdEffects) != 0);
        dlg.setWindowModality(Qt::ApplicationModal);
        ok = dlg.exec() == QDialog::Accepted;
        if (ok) font_ = dlg.Chosen();
    }
    if (!ok) {
        font_ = before;
        return false;
    }
    // What the dialog cannot choose stays as it was: the effects when they are hidden, and a
    // size within the dialog's range.
    if ((options_ & fdEffects) == 0) {
        const TFontStyles effects = fsUnderline | fsStrikeOut;
        font_.SetStyle((font_.Style() & ~effects) | (before.Style() & effects));
        font_.SetColor(before.Color());
    }
    if (font_.Size() != ClampSize(font_.Size())) font_.SetSize(ClampSize(font_.Size()));
    // Another family than the one shown brings its own (the default) character set.
    if (!SameName(font_.Name(), before.Name()) && !SameName(font_.Name(), FontDialogFamilyFor(before)))
        font_.SetCharset(DEFAULT_CHARSET);
    return true;
}

void SetFontDialogHook(TFontDialogHook hook) { Hook() = std::move(hook); }
