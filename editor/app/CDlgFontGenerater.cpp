/*
 * Collects the options for a generated bitmap font and runs the generator, and separately edits a
 * font cut from an image. Save turns the form into YOXFontGenOptions through GetOptions, generates
 * with a cancellable progress dialog, and writes the .fnt with a .png beside it; Load fills the
 * form back from an existing .fnt. The lower part shows an image in CPictureWindow. Selecting a
 * glyph there copies its code and offsets into the fields (ShowCurrentGlyph), and editing the
 * fields writes them back to the current mark (StoreCurrentGlyph), with signal blockers keeping
 * the two directions apart.
 */
#include "CDlgFontGenerater.h"

#include "CPictureWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <fstream>
#include <iterator>

#include "common/CYOXMessage.h"
#include "graphics/CYOXFont.h"

namespace {

// The value is set after the range, so QSpinBox clamps it into the range. The name argument
// becomes the object name, so each box can be found by name.
QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// The label text also serves as the object name.
QCheckBox* Check(QWidget* parent, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QLatin1String(text));
    return c;
}

}  // namespace

CDlgFontGenerater::CDlgFontGenerater(QWidget* parent) : QDialog(parent) {
    setObjectName("FontGenerater");
    setWindowTitle(QStringLiteral("FontGenerater"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Codes stay within 0..0xFFFF, so one char16_t holds any of them when the char field turns a
    // code into a single QChar.
    m_start = Spin(this, "start", 0, 0xFFFF, 31);
    m_end = Spin(this, "end", 0, 0xFFFF, 127);
    // Texture sides are bounded by YOXFontGenOptions::kMaxTextureSide, so the form cannot ask for
    // more than the generator accepts.
    m_texWidth = Spin(this, "textureWidth", 1, YOXFontGenOptions::kMaxTextureSide, 512);
    m_texHeight = Spin(this, "textureHeight", 1, YOXFontGenOptions::kMaxTextureSide, 512);
    m_height = Spin(this, "fontHeight", 1, 400, 10);
    m_hanzi = Spin(this, "hanzi", 0, 3755, 0);
    form->addRow(QString::fromUtf8("起始字符"), m_start);
    form->addRow(QString::fromUtf8("结束字符"), m_end);
    form->addRow(QString::fromUtf8("纹理宽度"), m_texWidth);
    form->addRow(QString::fromUtf8("纹理高度"), m_texHeight);
    form->addRow(QStringLiteral("Font Height"), m_height);

    m_faceFile = new QLineEdit(this);
    m_faceFile->setObjectName("faceFile");
    m_faceFile->setPlaceholderText(tr("TrueType file, or empty for the system font below"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_faceFile, 1);
    auto* browse = new QPushButton(QStringLiteral(".."), this);
    browse->setObjectName("browseFace");
    fileRow->addWidget(browse);
    form->addRow(tr("Face file"), fileRow);
    // This family is used only when the face file field is empty; GetOptions clears it otherwise.
    m_faceName = new QLineEdit(QStringLiteral("DejaVu Sans"), this);
    m_faceName->setObjectName("faceName");
    form->addRow(tr("Face name"), m_faceName);
    m_chars = new QLineEdit(this);
    m_chars->setObjectName("chars");
    form->addRow(tr("Characters"), m_chars);
    form->addRow(tr("Common Chinese"), m_hanzi);
    m_ios = new QLineEdit(this);
    m_ios->setObjectName("ios");
    form->addRow(QStringLiteral("ios:"), m_ios);
    auto* checks = new QHBoxLayout;
    m_hasFrame = Check(this, "HasFrame");
    m_useSystem = Check(this, "Use System Font");
    m_bold = Check(this, "IsBold");
    checks->addWidget(m_hasFrame);
    checks->addWidget(m_useSystem);
    checks->addWidget(m_bold);
    layout->addLayout(checks);

    auto* buttons = new QHBoxLayout;
    auto* font = new QPushButton(QString::fromUtf8("字体"), this);
    font->setObjectName("button1023");
    auto* save = new QPushButton(QString::fromUtf8("保存"), this);
    save->setObjectName("button1015");
    auto* load = new QPushButton(QString::fromUtf8("加载"), this);
    load->setObjectName("button1018");
    auto* close = new QPushButton(tr("Close"), this);
    for (QPushButton* b : {font, save, load, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    m_result = new QLabel(this);
    m_result->setObjectName("result");
    m_result->setWordWrap(true);
    layout->addWidget(m_result);

    // A font from an image: the picture with the marked glyphs and the current glyph.
    auto* imageRow = new QHBoxLayout;
    m_fontImage = new QLineEdit(this);
    m_fontImage->setObjectName("fontImage");
    auto* chooseImage = new QPushButton(QStringLiteral(".."), this);
    chooseImage->setObjectName("button1031");
    auto* loadImageFont = new QPushButton(QStringLiteral("Load"), this);
    loadImageFont->setObjectName("button1034");
    auto* saveImageFont = new QPushButton(QStringLiteral("Save"), this);
    saveImageFont->setObjectName("button1033");
    imageRow->addWidget(new QLabel(QStringLiteral("Font Image"), this));
    imageRow->addWidget(m_fontImage, 1);
    for (QPushButton* b : {chooseImage, loadImageFont, saveImageFont})
        imageRow->addWidget(b);
    layout->addLayout(imageRow);
    auto* glyphRow = new QHBoxLayout;
    m_code = Spin(this, "code", 0, 0xFFFF, 0);
    m_char = new QLineEdit(this);
    m_char->setObjectName("char");
    m_char->setMaximumWidth(60);
    m_offsetX = Spin(this, "offsetX", -1024, 1024, 0);
    m_offsetY = Spin(this, "offsetY", -1024, 1024, 0);
    m_aligned = Check(this, "Alinged");
    glyphRow->addWidget(new QLabel(QStringLiteral("Code"), this));
    glyphRow->addWidget(m_code);
    glyphRow->addWidget(new QLabel(QStringLiteral("char"), this));
    glyphRow->addWidget(m_char);
    glyphRow->addWidget(new QLabel(QStringLiteral("OffsetX"), this));
    glyphRow->addWidget(m_offsetX);
    glyphRow->addWidget(new QLabel(QStringLiteral("OffsetY"), this));
    glyphRow->addWidget(m_offsetY);
    glyphRow->addWidget(m_aligned);
    layout->addLayout(glyphRow);
    m_picture = new CPictureWindow(this);
    layout->addWidget(m_picture, 1);
    resize(720, 760);

    // m_char's signals are blocked while its text follows the code; code 0 leaves it empty. Every
    // change of code is then stored into the current mark.
    connect(m_code, &QSpinBox::valueChanged, this, [this] {
        const QSignalBlocker block(m_char);
        m_char->setText(m_code->value() > 0 ? QString(QChar(char16_t(m_code->value())))
                                            : QString());
        StoreCurrentGlyph();
    });
    connect(m_char, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Setting the code also runs the code handler above, which rewrites the char field from
        // the resulting code and stores the glyph; the second store here writes the same values.
        m_code->setValue(int(CFontImageMarks::CodeOfText(text.toStdU16String())));
        StoreCurrentGlyph();
    });
    // Each offset change is written to the current mark at once, with no separate apply step.
    connect(m_offsetX, &QSpinBox::valueChanged, this, &CDlgFontGenerater::StoreCurrentGlyph);
    connect(m_offsetY, &QSpinBox::valueChanged, this, &CDlgFontGenerater::StoreCurrentGlyph);
    // The aligned box only changes how the picture draws; it is not stored in any glyph.
    connect(m_aligned, &QCheckBox::toggled, this, [this](bool on) { m_picture->SetAligned(on); });
    // A selection made in the picture flows back into the fields through ShowCurrentGlyph.
    connect(m_picture, &CPictureWindow::GlyphSelected, this, &CDlgFontGenerater::ShowCurrentGlyph);
    connect(chooseImage, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Font Image"),
                                                          QString(), QStringLiteral("*.png"));
        // The path field changes only when the picture accepted the image.
        if (!file.isEmpty()) SetFontImage(file);
    });
    connect(loadImageFont, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, tr("Load font"), QString(), QStringLiteral("*.fnt"));
        // A cancelled dialog gives an empty name and no message; only a failed load reports.
        if (!file.isEmpty() && !LoadImageFont(file))
            m_result->setText(tr("%1 is not a font file").arg(file));
    });
    connect(saveImageFont, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(
            this, tr("Save font"), QStringLiteral("*.fnt"), QStringLiteral("*.fnt"));
        if (!file.isEmpty() && !SaveImageFont(file))
            m_result->setText(tr("%1 could not be written").arg(file));
    });

    connect(browse, &QPushButton::clicked, this, &CDlgFontGenerater::ChooseFaceFile);
    connect(font, &QPushButton::clicked, this, &CDlgFontGenerater::ChooseSystemFont);
    connect(save, &QPushButton::clicked, this, &CDlgFontGenerater::Save);
    connect(load, &QPushButton::clicked, this, &CDlgFontGenerater::Load);
    // Close rejects the dialog, while a successful Save accepts it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

YOXFontGenOptions CDlgFontGenerater::GetOptions() const {
    YOXFontGenOptions o;
    // Both names are trimmed, so a field holding only spaces counts as empty.
    o.faceFile = m_faceFile->text().trimmed().toStdString();
    o.faceName = m_faceName->text().trimmed().toStdString();
    if (!o.faceFile.empty()) o.faceName.clear();  // the file's own family is recorded
    o.size = m_height->value();
    o.textureWidth = m_texWidth->value();
    o.textureHeight = m_texHeight->value();
    o.hasFrame = m_hasFrame->isChecked();
    o.useSystemFont = m_useSystem->isChecked();
    o.bold = m_bold->isChecked();
    o.fontFile = m_ios->text().toStdString();
    // The start..end range is used only when start does not exceed end; the defaults 31 and 127
    // give one range. When start is larger, o.codes stays as constructed.
    if (m_start->value() <= m_end->value())
        o.codes = YOXCodeRange(uint32_t(m_start->value()), uint32_t(m_end->value()));
    // o.codes is handed to YOXCodesOfUtf8 together with the typed characters, and the common-hanzi
    // list is merged in only when its count is above zero.
    YOXCodesOfUtf8(m_chars->text().toStdString(), o.codes);
    if (m_hanzi->value() > 0) YOXMergeCodes(o.codes, YOXCommonHanzi(m_hanzi->value()));
    return o;
}

bool CDlgFontGenerater::GenerateTo(const QString& fntPath, QString* error) {
    const YOXFontGenOptions options = GetOptions();
    // The maximum starts at the number of requested codes, and the generator's callback may
    // replace it with its own total.
    QProgressDialog progress(tr("Generating the bitmap font..."), tr("Cancel"), 0,
                             int(options.codes.size()), this);
    progress.setObjectName("fontProgress");
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if generation takes longer than 300 ms, so quick runs show nothing.
    progress.setMinimumDuration(300);
    // m_busy is an optional hook, called around the generation only when it is set.
    if (m_busy) m_busy(true);
    const YOXFontGenResult result =
        YOXGenerateBitmapFont(options, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            // Generation runs on this thread, so processEvents is what keeps the window painted
            // and lets a Cancel click register. The callback returns false once Cancel is pressed.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    // reset() closes the progress dialog before the result is shown.
    progress.reset();
    if (m_busy) m_busy(false);
    // why starts as the generator's error, and YOXSaveBitmapFont may replace it when saving fails.
    std::string why = result.error;
    const QFileInfo fnt(fntPath);
    // The texture goes beside the .fnt under its complete base name: /x/a.b.fnt gives /x/a.b.png.
    const QString image = fnt.dir().filePath(fnt.completeBaseName() + ".png");
    // The && skips saving when generation failed, so nothing is written and why still holds the
    // generator's error.
    const bool ok = result.ok && YOXSaveBitmapFont(options, result, fnt.filePath().toStdString(),
                                                   image.toStdString(), &why);
    if (ok) {
        m_result->setText(tr("%1: %2 glyphs of %3, %4 x %5 texture, %6 missing")
                              .arg(fnt.fileName())
                              .arg(result.glyphs.size())
                              .arg(QString::fromStdString(result.faceName))
                              .arg(result.width)
                              .arg(result.height)
                              .arg(result.missing.size()));
    } else {
        m_result->setText(QString::fromStdString(why));
        // error is optional; the message also appears in the result label.
        if (error) *error = QString::fromStdString(why);
    }
    return ok;
}

bool CDlgFontGenerater::LoadSettings(const QString& fntPath) {
    // The whole file is read into memory. A missing or empty file gives no bytes, which counts as
    // "not a font file".
    std::ifstream in(fntPath.toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) return false;
    CYOXMessage msg;
    msg.LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    CYOXFont font;
    font.SetBitmap(true);  // no glyph texture is loaded for the settings
    if (!font.Serial(msg)) return false;
    m_hasFrame->setChecked(font.HasFrame());
    // The texture sides are set to 1024 whatever the file holds.
    m_texWidth->setValue(1024);
    m_texHeight->setValue(1024);
    m_ios->setText(QString::fromStdString(font.GetFontFile()));
    m_useSystem->setChecked(font.IsUseSystemFont());
    // The size is raised to at least 1, the spin box's minimum.
    m_height->setValue(std::max(1, font.GetSize()));
    m_faceName->setText(QString::fromUtf8(font.GetFaceNameUtf8()));
    m_bold->setChecked(font.IsBold());
    return true;
}

void CDlgFontGenerater::ChooseSystemFont() {
    // The font dialog opens with the current face name, height in pixels and bold state.
    QFont current(m_faceName->text());
    current.setPixelSize(m_height->value());
    current.setBold(m_bold->isChecked());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (!ok) return;
    m_faceName->setText(chosen.family());
    // A chosen system font clears the face file, because a non-empty face file would make
    // GetOptions drop the face name.
    m_faceFile->clear();
    m_bold->setChecked(chosen.bold());
    // Without a pixel size, the point size is converted at the widget's vertical DPI and rounded:
    // 9 pt at 96 dpi gives 9 * 96 / 72 = 12 px. A result of 0 or less leaves the height unchanged.
    const int px = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                          : int(chosen.pointSizeF() * logicalDpiY() / 72.0 + 0.5);
    if (px > 0) m_height->setValue(px);
}

void CDlgFontGenerater::ChooseFaceFile() {
    const QString file = QFileDialog::getOpenFileName(this, tr("TrueType face"), QString(),
                                                      tr("Fonts (*.ttf *.ttc *.otf)"));
    if (!file.isEmpty()) m_faceFile->setText(file);
}

void CDlgFontGenerater::Save() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save font"), QStringLiteral("*.fnt"), QStringLiteral("*.fnt"));
    if (path.isEmpty()) return;
    // The .fnt extension is appended when missing ("font" becomes "font.fnt"); the dialog closes
    // only when generation and saving both succeed.
    if (GenerateTo(path.endsWith(".fnt") ? path : path + ".fnt")) accept();
}

void CDlgFontGenerater::Load() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load font"), QString(), QStringLiteral("*.fnt"));
    if (!path.isEmpty() && !LoadSettings(path))
        m_result->setText(tr("%1 is not a font file").arg(path));
}

void CDlgFontGenerater::ShowCurrentGlyph() {
    const FontImageGlyph* g = m_picture->Marks().GetCurrentGlyph();
    // All four fields are blocked, so showing a glyph does not write it straight back through
    // StoreCurrentGlyph.
    const QSignalBlocker b1(m_code), b2(m_offsetX), b3(m_offsetY), b4(m_char);
    m_code->setValue(g ? int(g->code) : 0);
    m_offsetX->setValue(g ? g->offsetX : 0);
    m_offsetY->setValue(g ? g->offsetY : 0);
    // No glyph or code 0 shows an empty char field.
    m_char->setText(g && g->code ? QString(QChar(char16_t(g->code))) : QString());
}

void CDlgFontGenerater::StoreCurrentGlyph() {
    // The current code and offsets from the fields are written to the current glyph mark.
    m_picture->Marks().SetCurrentFields(uint32_t(m_code->value()), m_offsetX->value(),
                                        m_offsetY->value());
}

bool CDlgFontGenerater::SetFontImage(const QString& path) {
    // The path field changes only when the picture accepted the image.
    if (!m_picture->LoadImage(path)) return false;
    m_fontImage->setText(path);
    return true;
}

bool CDlgFontGenerater::SaveImageFont(const QString& fntPath) {
    // Only the image's file name is stored, never its folder, so the image is expected next to the
    // .fnt. An empty image field fails without writing.
    const QString image = QFileInfo(m_fontImage->text()).fileName();
    return !image.isEmpty() && m_picture->Marks().SaveFont(fntPath.toStdString(),
                                                           image.toStdString(), m_height->value());
}

bool CDlgFontGenerater::LoadImageFont(const QString& fntPath) {
    std::string image;
    int height = 0;
    if (!m_picture->Marks().LoadFont(fntPath.toStdString(), &image, &height)) return false;
    // The stored image name is resolved in the .fnt's own folder, the same place SaveImageFont
    // assumes.
    const QString path = QFileInfo(fntPath).dir().filePath(QString::fromStdString(image));
    // A missing image does not fail the load; the marks stay loaded and the path field keeps its
    // old text.
    if (m_picture->LoadImage(path)) m_fontImage->setText(path);
    // A height of 0 or less from the file leaves the height field unchanged.
    if (height > 0) m_height->setValue(height);
    m_picture->Refresh();
    ShowCurrentGlyph();
    return true;
}
