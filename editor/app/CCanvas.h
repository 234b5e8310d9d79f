#pragma once
// CCanvas: the view in which the engine draws the design. The engine's OpenGL drawing
// context draws into this QOpenGLWidget; with the software context its pixels are shown
// as a QImage. Input events are packed into the messages the editing states take; a 20 ms
// timer ticks the current state.

#include <QOpenGLWidget>
#include <QTimer>

class CEditorCore;
class QLabel;

class CCanvas final : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CCanvas(CEditorCore& core, QWidget* parent = nullptr);
    ~CCanvas() override;

    // Modifier keys of the last input event (kMod* of the editing states).
    unsigned GetModifiers() const { return m_nMods; }
    // Frames drawn so far (tests and the benchmark wait for the first).
    int GetFrameCount() const { return m_nFrames; }
    // Native virtual-key code of a Qt key (0 when the engine has none).
    static uint32_t VirtualKey(int qtKey);

signals:
    void FramePainted();
    void InputHandled();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void TakeModifiers(Qt::KeyboardModifiers mods);
    // The position and size read-out while dragging.
    void UpdateReadout();

    CEditorCore& m_core;
    QTimer m_timer;
    unsigned m_nMods = 0;
    int m_nFrames = 0;
    bool m_bGL = false;
    QLabel* m_pPosLabel = nullptr;
    QLabel* m_pSizeLabel = nullptr;
};
