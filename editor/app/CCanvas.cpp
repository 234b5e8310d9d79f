/*
 * Hosts the editor core's drawing in a Qt OpenGL widget and feeds it input. initializeGL asks the
 * engine for an OpenGL drawing context and hands it to the core, or falls back to software
 * drawing; resizeGL passes the size on and starts a 20 ms tick timer once. Each tick advances the
 * core and repaints only when the drawing context is dirty. paintGL lets the core draw inside
 * native painting, then either forces the surface opaque or blits the software pixel buffer.
 * Mouse, wheel and key events update the modifiers, become named messages or virtual keys for the
 * core, refresh the drag read-out and emit InputHandled.
 */
#include "CCanvas.h"

#include <GL/gl.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QWheelEvent>
#include <memory>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/IEditHost.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXDCHost.h"
#include "services/YOXCoreCfg.h"

namespace {

// Tick interval of m_timer: 20 ms gives 50 ticks per second.
constexpr int kTickMs = 20;

}  // namespace

CCanvas::CCanvas(CEditorCore& core, QWidget* parent) : QOpenGLWidget(parent), m_core(core) {
    setObjectName("canvas");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // A compatibility profile is requested because paintGL calls fixed-function entry points such
    // as glDisableClientState, which core profiles do not provide.
    QSurfaceFormat fmt = format();
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setVersion(2, 1);
    setFormat(fmt);
    // Both read-out labels get the same style; the object name is picked by comparing the loop
    // pointer with the member's address. They ignore the mouse so drags reach the canvas, and stay
    // hidden until UpdateReadout shows them.
    for (QLabel** label : {&m_pPosLabel, &m_pSizeLabel}) {
        *label = new QLabel(this);
        (*label)->setObjectName(label == &m_pPosLabel ? "readoutPosition" : "readoutSize");
        (*label)->setStyleSheet(
            "QLabel { color: black; background: rgba(255, 255, 255, 210); padding: 0 2px; "
            "font-size: 12px; }");
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*label)->hide();
    }
    m_timer.setInterval(kTickMs);
    // An idle design with a clean drawing context costs a tick but no repaint.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_core.Tick();
        CYOXDC* dc = m_core.GetDC();
        if (dc && dc->IsDirty()) update();
    });
}

CCanvas::~CCanvas() {
    // Stopped first so no tick reaches the core while the widget is being torn down.
    m_timer.stop();
    // The OpenGL objects of the drawing context go with this widget's context.
    if (context()) makeCurrent();
}

void CCanvas::initializeGL() {
    CYOXContextScope scope(m_core.GetContext());
    std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("OpenGLESDC");
    CYOXDCHost host;
    host.requestRedraw = [this] { update(); };
    host.makeCurrent = [this] {
        makeCurrent();
        return context() != nullptr;
    };
    // Clamped to at least 1 so Init never gets a zero size from a widget not yet laid out.
    const int w = std::max(1, width()), h = std::max(1, height());
    if (dc) {
        dc->SetCfg(&m_core.GetContext()->GetCfg());
        // m_bGL is true only when a context was created and its Init returned non-zero; otherwise
        // the core is sized before it switches to software drawing.
        m_bGL = dc->Init(w, h, &host) != 0;
    }
    if (m_bGL) {
        m_core.AdoptDC(std::move(dc));
    } else {
        qWarning("orvotool: no OpenGL 1.5 drawing context; drawing in software");
        m_core.OnSize(w, h);
        m_core.UseSoftwareDC();
    }
}

void CCanvas::resizeGL(int w, int h) {
    // Read before OnSize, so the timer is started by a resize made while the core had not yet
    // started.
    const bool first = !m_core.IsStarted();
    m_core.OnSize(w, h);
    if (first) m_timer.start();
    update();
}

void CCanvas::paintGL() {
    // Until the core starts, the canvas is just cleared to white.
    if (!m_core.IsStarted()) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const bool software = m_core.GetRenderer() == kRendererSoftware;
    QPainter p(this);
    // The engine draws with its own OpenGL state; QPainter takes its state back afterwards.
    p.beginNativePainting();
    const bool drawn = m_core.Paint();
    if (drawn && !software) {
        // The design's surface is shown as a game window shows it: its alpha channel is
        // not a transparency of the canvas. Left as drawn, pixels written with alpha
        // below 255 (a replacing fill, a glyph edge) would let the window behind show
        // through when Qt composes the widget.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Client arrays, the texture binding and the array buffer are reset so state left by the
        // engine does not leak into Qt's own drawing after endNativePainting.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (QOpenGLContext* gl = QOpenGLContext::currentContext())
            gl->functions()->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    p.endNativePainting();
    // Nothing drawn: no frame is counted, no read-out update and no FramePainted; the painter ends
    // in its destructor.
    if (!drawn) return;
    if (software) {
        CYOXDC* dc = m_core.GetDC();
        // The QImage wraps the pixels without copying them; the row stride of width * 4 treats
        // each row as packed 32-bit pixels.
        if (const uint32_t* px = dc ? dc->GetPixelBuffer() : nullptr) {
            // Opaque, as in the OpenGL path above.
            const QImage image(reinterpret_cast<const uchar*>(px), dc->GetWidth(), dc->GetHeight(),
                               dc->GetWidth() * 4, QImage::Format_RGBX8888);
            p.drawImage(0, 0, image);
        }
    }
    p.end();
    ++m_nFrames;
    UpdateReadout();
    emit FramePainted();
}

void CCanvas::UpdateReadout() {
    // When no drag is active both labels are hidden.
    const EditDragReadout r = m_core.GetWndState().GetDragReadout();
    QLabel* labels[2] = {m_pPosLabel, m_pSizeLabel};
    const YOXRect boxes[2] = {r.positionBox, r.sizeBox};
    const std::string* texts[2] = {&r.position, &r.size};
    for (int i = 0; i < 2; ++i) {
        if (!r.active) {
            labels[i]->hide();
            continue;
        }
        labels[i]->setText(QString::fromStdString(*texts[i]));
        labels[i]->adjustSize();
        // Centred on its box, as wide as the text needs.
        const QPoint centre((boxes[i].left + boxes[i].right) / 2,
                            (boxes[i].top + boxes[i].bottom) / 2);
        // Example: a box from x 100 to 140 has its centre at 120, so a label 30 px wide is moved
        // to x 105.
        labels[i]->move(centre - QPoint(labels[i]->width() / 2, labels[i]->height() / 2));
        labels[i]->show();
        labels[i]->raise();
    }
}

void CCanvas::TakeModifiers(Qt::KeyboardModifiers mods) {
    // Rebuilt from scratch on each event; only Ctrl and Shift are kept, Alt and Meta are dropped.
    m_nMods = 0;
    if (mods & Qt::ControlModifier) m_nMods |= kModCtrl;
    if (mods & Qt::ShiftModifier) m_nMods |= kModShift;
}

namespace {

const char* ButtonEvent(Qt::MouseButton b, bool down, bool twice) {
    // A double click takes precedence over down/up; any other button gives nullptr, so no message
    // is sent though the event still repaints and signals.
    if (b == Qt::LeftButton) return twice ? "OnLDBClick" : down ? "OnLClickDown" : "OnLClickUp";
    if (b == Qt::RightButton) return twice ? "OnRDBClick" : down ? "OnRClickDown" : "OnRClickUp";
    return nullptr;
}

}  // namespace

void CCanvas::mousePressEvent(QMouseEvent* e) {
    TakeModifiers(e->modifiers());
    // A press takes keyboard focus so the keys that follow reach the canvas.
    setFocus();
    if (const char* name = ButtonEvent(e->button(), true, false)) {
        const QPoint p = e->position().toPoint();
        m_core.SendPoint(name, p.x(), p.y());
    }
    update();
    UpdateReadout();
    emit InputHandled();
}

void CCanvas::mouseReleaseEvent(QMouseEvent* e) {
    TakeModifiers(e->modifiers());
    if (const char* name = ButtonEvent(e->button(), false, false)) {
        const QPoint p = e->position().toPoint();
        m_core.SendPoint(name, p.x(), p.y());
    }
    update();
    UpdateReadout();
    emit InputHandled();
}

void CCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    TakeModifiers(e->modifiers());
    if (const char* name = ButtonEvent(e->button(), true, true)) {
        const QPoint p = e->position().toPoint();
        m_core.SendPoint(name, p.x(), p.y());
    }
    update();
    UpdateReadout();
    emit InputHandled();
}

void CCanvas::mouseMoveEvent(QMouseEvent* e) {
    TakeModifiers(e->modifiers());
    const QPoint p = e->position().toPoint();
    m_core.SendPoint("OnMouseMove", p.x(), p.y());
    // Plain hovering repaints only through the timer's dirty check; while a button is held the
    // canvas repaints at once.
    if (e->buttons()) update();
    UpdateReadout();
    emit InputHandled();
}

void CCanvas::wheelEvent(QWheelEvent* e) {
    TakeModifiers(e->modifiers());
    const QPoint p = e->position().toPoint();
    // Only the vertical wheel is used (usually 120 per notch); a purely horizontal scroll gives 0
    // and sends nothing.
    const int delta = e->angleDelta().y();
    if (delta) m_core.SendWheel(p.x(), p.y(), delta);
    update();
    e->accept();
    UpdateReadout();
    emit InputHandled();
}

void CCanvas::keyPressEvent(QKeyEvent* e) {
    TakeModifiers(e->modifiers());
    // X11 reports a modifier key's own press without it.
    if (e->key() == Qt::Key_Control) m_nMods |= kModCtrl;
    if (e->key() == Qt::Key_Shift) m_nMods |= kModShift;
    if (const uint32_t vk = VirtualKey(e->key())) m_core.SendKeyDown(vk);
    // Only printable ASCII (0x20 to 0x7E) is sent as characters; Backspace, Tab and Enter arrive
    // only as virtual keys.
    for (QChar ch : e->text())
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) m_core.SendChar(ch.unicode());
    update();
    UpdateReadout();
    emit InputHandled();
}

void CCanvas::keyReleaseEvent(QKeyEvent* e) {
    TakeModifiers(e->modifiers());
    // Modifiers are cleared before the auto-repeat check, so a repeated release still updates
    // them; a key-up is sent only for the final release, while repeated presses each send a
    // key-down.
    if (e->key() == Qt::Key_Control) m_nMods &= ~kModCtrl;
    if (e->key() == Qt::Key_Shift) m_nMods &= ~kModShift;
    if (e->isAutoRepeat()) return;
    if (const uint32_t vk = VirtualKey(e->key())) m_core.SendKeyUp(vk);
    UpdateReadout();
    emit InputHandled();
}

uint32_t CCanvas::VirtualKey(int key) {
    // Letters and digits map onto ASCII, for example Qt::Key_C gives 'C'; F-keys count up from
    // 0x70, so F5 gives 0x74; keys with no entry return 0, which callers treat as nothing to send.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_QuoteLeft:
            return 0xC0;
        case Qt::Key_Minus:
            return 0xBD;
        case Qt::Key_Equal:
            return 0xBB;
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_BracketLeft:
            return 0xDB;
        case Qt::Key_BracketRight:
            return 0xDD;
        case Qt::Key_Semicolon:
            return 0xBA;
        case Qt::Key_Apostrophe:
            return 0xDE;
        case Qt::Key_Comma:
            return 0xBC;
        case Qt::Key_Period:
            return 0xBE;
        case Qt::Key_Slash:
            return 0xBF;
        case Qt::Key_Backslash:
            return 0xDC;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Left:
            return 0x25;
        default:
            return 0;
    }
}
