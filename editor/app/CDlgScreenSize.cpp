/*
 * Builds the screen-size dialog: a button group of ten radio buttons whose ids are indexes into
 * kPresetTexts, plus the Landscape and WinFrame check boxes. The constructor restores the last
 * accepted choices from the file-scope globals, and accept writes them back, so only OK changes
 * what the next dialog shows. GetSize reads the checked preset's text back as two numbers.
 */
#include "CDlgScreenSize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Order matters: each text's index is its radio button's id. The last entry is shown as "Design
// size" and parses to 0 x 0.
const char* const kPresetTexts[CDlgScreenSize::kPresets] = {
    "320x480",  "320x568", "384x512", "360x640", "270x480",
    "768x1024", "480x800", "270x360", "270x450", "0x0"};

// Remembered while the program runs.
int g_nPreset = 0;
bool g_bLandscape = false;
// WinFrame starts checked in a new run; Landscape starts unchecked.
bool g_bWinFrame = true;

}  // namespace

const char* CDlgScreenSize::PresetText(int index) {
    // Any index outside 0..kPresets-1 falls back to the first text, so sscanf always gets a
    // string.
    return index >= 0 && index < kPresets ? kPresetTexts[index] : kPresetTexts[0];
}

CDlgScreenSize::CDlgScreenSize(QWidget* parent) : QDialog(parent) {
    setObjectName("CDlgScreenSize");
    setWindowTitle(tr("Simulated Resolution"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Screen"), this);
    auto* grid = new QGridLayout(box);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < kPresets; ++i) {
        // Only the last button gets a translated label; the others show their size text as it
        // stands.
        const QString text =
            i == kPresets - 1 ? tr("Design size") : QString::fromLatin1(kPresetTexts[i]);
        auto* radio = new QRadioButton(text, box);
        radio->setObjectName(QStringLiteral("preset%1").arg(i));
        // The id is the preset index, which checkedId later returns to GetPreset.
        m_group->addButton(radio, i);
        // Two columns: preset 5 goes to row 2, column 1.
        grid->addWidget(radio, i / 2, i % 2);
    }
    layout->addWidget(box);
    m_landscape = new QCheckBox(tr("Landscape"), this);
    m_landscape->setObjectName("Landscape");
    m_winFrame = new QCheckBox(tr("WinFrame"), this);
    m_winFrame->setObjectName("WinFrame");
    layout->addWidget(m_landscape);
    layout->addWidget(m_winFrame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first preset is never offered first: the remembered 0 shows "320x568".
    int preset = g_nPreset == 0 ? 1 : g_nPreset;
    // The remembered value comes only from GetPreset, which keeps it in range, but a bad value
    // would otherwise index a missing button.
    if (preset < 0 || preset >= kPresets) preset = 1;
    m_group->button(preset)->setChecked(true);
    m_landscape->setChecked(g_bLandscape);
    m_winFrame->setChecked(g_bWinFrame);
}

int CDlgScreenSize::GetPreset() const {
    const int id = m_group->checkedId();
    // checkedId is -1 when nothing is checked; that case also answers 1, the "320x568" preset.
    return id >= 0 && id < kPresets ? id : 1;
}

bool CDlgScreenSize::IsLandscape() const {
    return m_landscape->isChecked();
}

bool CDlgScreenSize::IsWinFrame() const {
    return m_winFrame->isChecked();
}

void CDlgScreenSize::GetSize(int& width, int& height) const {
    // Zeroing first means a text that does not parse leaves 0 x 0, the design's own size.
    width = height = 0;
    // Example: preset 3, "360x640", gives width 360 and height 640; Landscape is not applied here.
    std::sscanf(PresetText(GetPreset()), "%dx%d", &width, &height);
}

void CDlgScreenSize::accept() {
    // Stored only on OK; Cancel leaves the previous choices for the next dialog.
    g_nPreset = GetPreset();
    g_bLandscape = IsLandscape();
    g_bWinFrame = IsWinFrame();
    QDialog::accept();
}
