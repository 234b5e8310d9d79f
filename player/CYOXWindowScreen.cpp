// The window screen: an SDL2 window of the screen size. With OpenGL the drawing context
// draws into the window's own OpenGL context (compatibility profile, fixed function);
// with --software its surface is shown through a streaming texture.
#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "CYOXPlayerScreen.h"
#include "common/CYOXString.h"
#include "common/YOXCodePage.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"
#include "graphics/YOXGL.h"
#include "window/YOXKeyCodes.h"

namespace {

// SDL key -> the native virtual-key code that the engine's key translation takes.
int VirtualKeyOf(SDL_Keycode key) {
    // SDL's a..z and 0..9 keycodes are contiguous runs, so letters map to uppercase ASCII and
    // digits to ASCII digits: SDLK_c gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // F1..F12 form one run from 0x70: F3 gives 0x70 + 2 = 0x72.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
            return 0x1B;
        case SDLK_BACKQUOTE:
            return 0xC0;
        case SDLK_MINUS:
            return 0xBD;
        case SDLK_EQUALS:
            return 0xBB;
        case SDLK_BACKSPACE:
            return 0x08;
        case SDLK_TAB:
            return 0x09;
        // Left and right modifiers share one code, so the engine cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 0x11;
        case SDLK_LALT:
        case SDLK_RALT:
            return 0x12;
        case SDLK_SPACE:
            return 0x20;
        case SDLK_LEFTBRACKET:
            return 0xDB;
        case SDLK_RIGHTBRACKET:
            return 0xDD;
        case SDLK_SEMICOLON:
            return 0xBA;
        case SDLK_QUOTE:
            return 0xDE;
        case SDLK_COMMA:
            return 0xBC;
        case SDLK_PERIOD:
            return 0xBE;
        case SDLK_SLASH:
            return 0xBF;
        case SDLK_BACKSLASH:
            return 0xDC;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 0x0D;
        case SDLK_INSERT:
            return 0x2D;
        case SDLK_DELETE:
            return 0x2E;
        case SDLK_HOME:
            return 0x24;
        case SDLK_END:
            return 0x23;
        case SDLK_PAGEUP:
            return 0x21;
        case SDLK_PAGEDOWN:
            return 0x22;
        case SDLK_UP:
            return 0x26;
        case SDLK_RIGHT:
            return 0x27;
        case SDLK_DOWN:
            return 0x28;
        case SDLK_LEFT:
            return 0x25;
        // Any other key yields 0; PumpEvents still passes it through YOXTranslateVirtualKey and
        // drops the event when the result is 0 or less.
        default:
            return 0;
    }
}

// Builds an input event; arguments that a kind does not use stay 0.
YOXPlayerEvent Event(YOXPlayerEvent::Kind kind, int a = 0, int b = 0, int c = 0) {
    YOXPlayerEvent e;
    e.kind = kind;
    e.args[0] = a;
    e.args[1] = b;
    e.args[2] = c;
    return e;
}

// Open creates every SDL object, and the destructor releases whatever Open managed to create, so a
// failed Open needs no cleanup by the caller beyond destroying the screen.
class CYOXWindowScreen final : public CYOXPlayerScreen {
public:
    CYOXWindowScreen(bool software, std::string title)
        : m_bSoftware(software), m_strTitle(std::move(title)) {}

    ~CYOXWindowScreen() override {
        m_pDC.reset();  // its OpenGL objects go with the window's context
        // Textures belong to the renderer, so the texture goes first; the OpenGL context is
        // deleted before the window it was made for.
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_glContext) SDL_GL_DeleteContext(m_glContext);
        if (m_window) SDL_DestroyWindow(m_window);
        // SDL_Quit also closes its D-Bus connection (screen-saver inhibition).
        if (m_bStarted) SDL_Quit();
    }

    bool Open(int width, int height, IYOXCoreCfg* cfg, std::string& error) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // This is set right after the video subsystem starts, so every later failure in Open still
        // ends with SDL_Quit in the destructor.
        m_bStarted = true;
        // The size is stored before the window exists, so Resize's unchanged-size check compares
        // against the opened size.
        m_nWidth = width;
        m_nHeight = height;
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (!m_bSoftware) {
            // Fixed-function OpenGL: a compatibility context.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            // SDL applies these attributes to windows created after them, so they are set before
            // SDL_CreateWindow.
            flags |= SDL_WINDOW_OPENGL;
        }
        m_window = SDL_CreateWindow(m_strTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!m_window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // Drawing contexts are looked up by name, so they are registered first; the software path
        // takes the software context and the OpenGL path the OpenGL one.
        YOXRegisterEngineDCs();
        m_pDC = YOXCreateDC(m_bSoftware ? "Win32DC" : "OpenGLESDC");
        if (!m_pDC) {
            error = "no drawing context";
            return false;
        }
        m_pDC->SetCfg(cfg);
        // Every screen's host carries the frame request; the OpenGL branch adds the callbacks that
        // bind and swap the window's context.
        CYOXDCHost host = MakeHost();
        if (m_bSoftware) {
            // The streaming texture is sized to the opened screen; Resize rebuilds it whenever the
            // size changes.
            if (!CreateTexture(width, height)) {
                error = std::string("cannot show the software surface: ") + SDL_GetError();
                return false;
            }
        } else {
            m_glContext = SDL_GL_CreateContext(m_window);
            if (!m_glContext) {
                error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
                return false;
            }
            // makeCurrent reports success only when SDL returns 0.
            host.makeCurrent = [this] { return SDL_GL_MakeCurrent(m_window, m_glContext) == 0; };
            host.swapBuffers = [this] { SDL_GL_SwapWindow(m_window); };
        }
        if (!m_pDC->Init(width, height, &host)) {
            // Dropping the context leaves m_pDC null, so DrawFrame does nothing on this screen.
            m_pDC.reset();
            error = "cannot start the drawing context in the window";
            return false;
        }
        // Text input is switched on from the start, so typed characters arrive as SDL_TEXTINPUT
        // events.
        SDL_StartTextInput();
        return true;
    }

    void ShowKeyboard(int, int) override {
        // The input and return types are ignored; text input is only started when it is not
        // already on.
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    }

    void PlaceInputMethod(int x, int y, int width, int height) override {
        // The window shows the design's screen one to one.
        SDL_Rect caret{x, y, width, height};
        SDL_SetTextInputRect(&caret);
    }

    void Resize(int width, int height) override {
        // The guard is the same as the base's, so an ignored size neither moves the window nor
        // rebuilds the texture; the base call comes last and stores the size, resizes the drawing
        // context and asks for a frame.
        if (width <= 0 || height <= 0 || (width == m_nWidth && height == m_nHeight)) return;
        SDL_SetWindowSize(m_window, width, height);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        if (m_bSoftware) CreateTexture(width, height);
        CYOXPlayerScreen::Resize(width, height);
    }

    bool PumpEvents(std::vector<YOXPlayerEvent>& input) override {
        SDL_Event e;
        bool open = true;
        // Every pending event is drained in one call; a quit does not stop the loop, so the events
        // after it are still converted.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_MOUSEMOTION:
                    input.push_back(Event(YOXPlayerEvent::kMouseMove, e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    // A second click's press becomes a double-click instead of a press, so a
                    // double-click yields down, up, double-click, up; a third click (clicks 3)
                    // counts as a plain press.
                    const bool twice = down && e.button.clicks == 2;
                    YOXPlayerEvent::Kind kind;
                    // Buttons other than left and right reach the else branch, whose break leaves
                    // the switch without an event.
                    if (e.button.button == SDL_BUTTON_LEFT)
                        kind = twice  ? YOXPlayerEvent::kLDBClick
                               : down ? YOXPlayerEvent::kLClickDown
                                      : YOXPlayerEvent::kLClickUp;
                    else if (e.button.button == SDL_BUTTON_RIGHT)
                        kind = twice  ? YOXPlayerEvent::kRDBClick
                               : down ? YOXPlayerEvent::kRClickDown
                                      : YOXPlayerEvent::kRClickUp;
                    else
                        break;
                    input.push_back(Event(kind, e.button.x, e.button.y));
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    int x = 0, y = 0;
                    // The wheel's position is taken from the current mouse state.
                    SDL_GetMouseState(&x, &y);
                    // Each wheel step counts 120, and a flipped direction negates it: y = 1 gives
                    // 120, while y = -2 flipped gives 240; horizontal-only scrolling has y = 0 and
                    // is dropped.
                    const int delta =
                        (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1) * e.wheel.y * 120;
                    if (delta) input.push_back(Event(YOXPlayerEvent::kWheel, x, y, delta));
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // The SDL key goes through VirtualKeyOf and then the engine's translation; a
                    // result of 0 or less drops the event.
                    const int key = YOXTranslateVirtualKey(VirtualKeyOf(e.key.keysym.sym));
                    if (key <= 0) break;
                    input.push_back(Event(
                        e.type == SDL_KEYDOWN ? YOXPlayerEvent::kKeyDown : YOXPlayerEvent::kKeyUp,
                        key));
                    break;
                }
                case SDL_TEXTINPUT: {
                    // Typed text arrives as UTF-8; the engine takes bytes of its code page.
                    const std::string codePage = CYOXString::GetCodePage();
                    const yox::ConvertResult text =
                        yox::ConvertText(e.text.text, "UTF-8", codePage.c_str());
                    // Each byte of the converted text is its own kChar event, so a character that
                    // the code page encodes in two bytes arrives as two events.
                    for (unsigned char c : text.text)
                        input.push_back(Event(YOXPlayerEvent::kChar, c));
                    break;
                }
                case SDL_WINDOWEVENT:
                    // An uncovered window needs repainting, so the next tick draws a frame even
                    // when the engine asked for none.
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) RequestFrame();
                    break;
                default:
                    break;
            }
        }
        return open;
    }

protected:
    void ReadFrame(std::vector<uint32_t>& out) override {
        if (m_bSoftware) {
            // The software surface is copied straight from the drawing context; a null buffer
            // leaves out as it was.
            const uint32_t* p = m_pDC->GetPixelBuffer();
            if (p) out.assign(p, p + size_t(m_pDC->GetWidth()) * size_t(m_pDC->GetHeight()));
            return;
        }
        // The finished frame is still in the back buffer (bottom row first).
        const int w = m_pDC->GetWidth(), h = m_pDC->GetHeight();
        std::vector<uint32_t> rows(size_t(w) * size_t(h));
        // RGBA rows are 4 * w bytes, always a multiple of 4, so the read rows carry no padding and
        // fill rows exactly.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // DrawFrame reads before Flip, so the frame is still in the back buffer.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        out.resize(rows.size());
        // OpenGL's row 0 is the bottom row; with h = 3, output row 0 takes read row 2 and output
        // row 2 takes read row 0.
        for (int y = 0; y < h; ++y)
            std::copy_n(rows.begin() + ptrdiff_t(h - 1 - y) * w, w, out.begin() + ptrdiff_t(y) * w);
    }

    void Present() override {
        // Only the software path shows its frame here; without a texture there is nothing to
        // update.
        if (!m_bSoftware || !m_texture) return;
        const uint32_t* p = m_pDC->GetPixelBuffer();
        if (!p) return;
        // The pitch is the width times 4 bytes per RGBA pixel; the whole texture is copied onto
        // the whole window.
        SDL_UpdateTexture(m_texture, nullptr, p, m_pDC->GetWidth() * 4);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }

private:
    bool CreateTexture(int width, int height) {
        // The renderer is created once and reused when Resize rebuilds the texture; only the
        // texture is replaced.
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer) return false;
        if (m_texture) SDL_DestroyTexture(m_texture);
        // RGBA bytes in memory, as the software surface keeps them.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
        // A null texture makes Present skip the frame.
        return m_texture != nullptr;
    }

    bool m_bSoftware;
    std::string m_strTitle;
    // True once the video subsystem has started, so the destructor calls SDL_Quit only after a
    // successful SDL_InitSubSystem.
    bool m_bStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_glContext = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
};

}  // namespace

// The returned screen has no window yet; Open creates it.
std::unique_ptr<CYOXPlayerScreen> YOXCreateWindowScreen(bool software, std::string title) {
    return std::make_unique<CYOXWindowScreen>(software, std::move(title));
}
