#include "CDlgFontGenerater.h"

#include <QApplication>
#include <QCheckBox>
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

QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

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
    m_start = Spin(this, "start", 0, 0xFFFF, 31);
    m_end = Spin(this, "end", 0, 0xFFFF, 127);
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

    connect(browse, &QPushButton::clicked, this, &CDlgFontGenerater::ChooseFaceFile);
    connect(font, &QPushButton::clicked, this, &CDlgFontGenerater::ChooseSystemFont);
    connect(save, &QPushButton::clicked, this, &CDlgFontGenerater::Save);
    connect(load, &QPushButton::clicked, this, &CDlgFontGenerater::Load);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

YOXFontGenOptions CDlgFontGenerater::GetOptions() const {
    YOXFontGenOptions o;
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
    if (m_start->value() <= m_end->value())
        o.codes = YOXCodeRange(uint32_t(m_start->value()), uint32_t(m_end->value()));
    YOXCodesOfUtf8(m_chars->text().toStdString(), o.codes);
    if (m_hanzi->value() > 0) YOXMergeCodes(o.codes, YOXCommonHanzi(m_hanzi->value()));
    return o;
}

bool CDlgFontGenerater::GenerateTo(const QString& fntPath, QString* error) {
    const YOXFontGenOptions options = GetOptions();
    QProgressDialog progress(tr("Generating the bitmap font..."), tr("Cancel"), 0,
                             int(options.codes.size()), this);
    progress.setObjectName("fontProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    if (m_busy) m_busy(true);
    const YOXFontGenResult result =
        YOXGenerateBitmapFont(options, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    if (m_busy) m_busy(false);
    std::string why = result.error;
    const QFileInfo fnt(fntPath);
    const QString image = fnt.dir().filePath(fnt.completeBaseName() + ".png");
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
        if (error) *error = QString::fromStdString(why);
    }
    return ok;
}

bool CDlgFontGenerater::LoadSettings(const QString& fntPath) {
    std::ifstream in(fntPath.toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) return false;
    CYOXMessage msg;
    msg.LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    CYOXFont font;
    font.SetBitmap(true);  // no glyph texture is loaded for the settings
    if (!font.Serial(msg)) return false;
    m_hasFrame->setChecked(font.HasFrame());
    m_texWidth->setValue(1024);
    m_texHeight->setValue(1024);
    m_ios->setText(QString::fromStdString(font.GetFontFile()));
    m_useSystem->setChecked(font.IsUseSystemFont());
    m_height->setValue(std::max(1, font.GetSize()));
    m_faceName->setText(QString::fromUtf8(font.GetFaceNameUtf8()));
    m_bold->setChecked(font.IsBold());
    return true;
}

void CDlgFontGenerater::ChooseSystemFont() {
    QFont current(m_faceName->text());
    current.setPixelSize(m_height->value());
    current.setBold(m_bold->isChecked());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (!ok) return;
    m_faceName->setText(chosen.family());
    m_faceFile->clear();
    m_bold->setChecked(chosen.bold());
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
    if (GenerateTo(path.endsWith(".fnt") ? path : path + ".fnt")) accept();
}

void CDlgFontGenerater::Load() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load font"), QString(), QStringLiteral("*.fnt"));
    if (!path.isEmpty() && !LoadSettings(path))
        m_result->setText(tr("%1 is not a font file").arg(path));
}
