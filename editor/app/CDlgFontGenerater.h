#pragma once
// CDlgFontGenerater ("FontGenerater"): makes a bitmap font from a TrueType face (a file,
// or a system font chosen by name) with the engine's font generator: start and end
// character, extra characters and common Chinese characters, texture size, font height,
// the HasFrame / use-system-font / bold flags and the "ios:" font file name. "保存"
// generates with a progress dialog (cancellable) and writes the ".fnt" and its PNG image;
// "加载" shows the settings of a ".fnt".

#include <QDialog>
#include <functional>

#include "graphics/YOXFontGenerator.h"

class CPictureWindow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class CDlgFontGenerater final : public QDialog {
    Q_OBJECT
public:
    explicit CDlgFontGenerater(QWidget* parent = nullptr);

    // The options of the fields.
    YOXFontGenOptions GetOptions() const;
    // Generates and writes fntPath with its image beside it ("NAME.png"); false with a
    // reason (also when cancelled).
    bool GenerateTo(const QString& fntPath, QString* error = nullptr);
    // Shows the settings stored in a ".fnt"; false when it cannot be read (fields kept).
    bool LoadSettings(const QString& fntPath);
    // ---- A font from an image: the glyphs marked on "Font Image".
    CPictureWindow* GetPicture() const { return m_picture; }
    // Shows a picture in the picture window and names it in "Font Image".
    bool SetFontImage(const QString& path);
    // Writes a bitmap font of the marked glyphs (height "Font Height", picture: the file
    // name of "Font Image"); false when it cannot be written.
    bool SaveImageFont(const QString& fntPath);
    // Reads a bitmap font: its glyphs become the marked ones and its picture is shown.
    bool LoadImageFont(const QString& fntPath);
    // Called around a generation (the editor keeps its engine tick out meanwhile).
    void SetBusyHook(std::function<void(bool)> hook) { m_busy = std::move(hook); }

private:
    void ChooseSystemFont();
    void ChooseFaceFile();
    void Save();
    void Load();

    QSpinBox* m_start;
    QSpinBox* m_end;
    QSpinBox* m_texWidth;
    QSpinBox* m_texHeight;
    QCheckBox* m_hasFrame;
    QCheckBox* m_useSystem;
    QCheckBox* m_bold;
    QLineEdit* m_ios;
    QSpinBox* m_height;
    QLineEdit* m_faceFile;
    QLineEdit* m_faceName;
    QLineEdit* m_chars;
    QSpinBox* m_hanzi;
    QLabel* m_result;
    QLineEdit* m_fontImage;
    QSpinBox* m_code;
    QLineEdit* m_char;
    QSpinBox* m_offsetX;
    QSpinBox* m_offsetY;
    QCheckBox* m_aligned;
    CPictureWindow* m_picture;
    void ShowCurrentGlyph();
    void StoreCurrentGlyph();
    std::function<void(bool)> m_busy;
};
