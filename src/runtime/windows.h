#pragma once
// Numbered windows and the controls inside them. Controls and drawing act on the
// output window (the window last made current), as the program was designed against.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/geometry.h"

namespace qv::rt {

// Window classes (the numbering the program uses).
enum WindowClass : int {
  kFloatingWindowClass = 5,
  kDocumentWindowClass = 6,
  kSplashWindowClass = 11,
  kStripWindowClass = 12,
  kPlainWindowClass = 13,
  kOverlayWindowClass = 14,
};

enum WindowAttr : unsigned {
  kAttrCloseBox = 1u,
  kAttrResizable = 2u,
  kAttrHidden = 4u,  // created hidden
  // Shown beside the window the person works in (the block window and its instructions, the
  // comments strip, help, the tool bar): showing or raising it never takes the keyboard from
  // that window, and a click into it is a click into another window. A floating one never
  // takes the keyboard at all.
  kAttrBeside = 8u,
  // A window apart from the program's work, as another program's would be (the help pages): a
  // click into it is no click into another of the program's windows, and the keys typed while it
  // has the keyboard are its own, but Escape, which is its close box. It is shown beside
  // (kAttrBeside); brought forward, it takes the keyboard, and the person's window stays theirs
  // (the keyboard goes back to it when the window apart goes).
  kAttrApart = 16u,
};

// Opens window id (replacing one of that number) with its content at `r` in screen
// pixels. The new window is the output window and, when shown, the front window. On a
// desktop the window lies whole on the screen, the window manager's frame included: a place
// that reaches past the screen's edge is moved the least distance that brings it back. A strip
// window (class 12) belongs to the output window it was opened over: it hides with that window.
void openWindow(int id, std::string_view title, Rect r, int windowClass, unsigned attrs);
void closeWindow(int id);  // nothing when it does not exist
bool windowExists(int id);
void showWindow(int id);
void hideWindow(int id);
bool windowVisible(int id);
// Shows the window and puts it in front of the others.
void bringWindowForward(int id);
// A column of `width` pixels kept at the right of the window's content, beside its canvas, which
// narrows by it while the window keeps its size: room for a window docked there. 0 gives it back.
void setSideColumn(int id, int width);
int sideColumn(int id);
// Window `id` (opened hidden) put at the top of the side column of window `host`: it has no frame
// of its own, moves, shows and hides with its host, and goes when the host goes; its controls act
// as in any window. Everything placed on the screen keeps clear of it as of a window kept over
// the others (kAttrBeside with the floating class).
void dockWindow(int id, int host);
bool windowDocked(int id);
// A press in `band` (content pixels) of a window of its own starts a move of the window by the
// window manager, as a press on its title does: a narrow window's title bar is mostly buttons.
void setDragBand(int id, Rect band);
// Makes an open document window one shown beside the person's window (kAttrBeside), or an
// ordinary one again. A tool that works on another window with the mouse stands beside it:
// it can be brought in front while the window it works on keeps the person's clicks and keys.
void setWindowBeside(int id, bool beside);
// The person's window: the one their last click went into, or the one the program last opened
// or brought forward (not a window beside it); 0 when none. A click into any other of the
// program's windows is reported as a click into that window (dialog event 3); the window
// manager's activations are not clicks and are not reported.
int userWindow();
// The windows the waiting loop takes the person's presses from as its own (its window, the window
// it asks the person to click in), told by the layer that runs the loops: a press there reaches
// the window the first time, as a press or a control's click, and is never a click into another
// window. None but the person's window when no taker is set.
using PressTaker = bool (*)(int window);
void setPressTaker(PressTaker taker);
// The windows whose loops wait on the person, outermost first (a tool, then the warning it asks
// over it), told by the layer that runs the loops. A press into any other window, or into an outer
// one of them, brings that window forward but never over the windows that wait inside it.
using WaitingChain = std::vector<int> (*)();
void setWaitingChain(WaitingChain chain);
// Which opening of the run window id is (they are counted as windows open); 0 when it is not
// open. A window opened anew under the same number has a new one, and a window a tool opened
// while it waits has a later one than the tool's.
uint64_t windowOpening(int id);
// The front window: the top visible window that is neither floating, apart nor an overlay
// or strip window; 0 when there is none.
int frontWindow();
std::vector<int> windowIds();
// Whether the window has a close box (a person can close it from its title bar).
bool windowHasCloseBox(int id);
// Whether the window floats over the others (a palette, the tool bar, the panel beside a map).
bool windowFloats(int id);

void setOutputWindow(int id);
int outputWindow();

Rect windowContentRect(int id);  // screen pixels
// What the window covers on the screen: its content, its menu bar and the window manager's
// frame round them (on a desktop; offscreen there is no frame).
Rect windowFrameRect(int id);
// The frame a window of this class would get round its content (title bar, borders), as the
// window manager framed the windows before it; all 0 offscreen and before the first frame.
struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Margins frameMargins(int windowClass);
void setWindowContentRect(int id, Rect r);
void moveWindow(int id, int left, int top);
void setWindowTitle(int id, std::string_view title);
std::string windowTitle(int id);
void setWindowMinSize(int id, int width, int height);
void setWindowBackground(int id, RGB color);
// Window values of the output window: 0 its number, 1 the front window, 2 its width,
// 3 its height, 10 and 11 the content origin inside the frame (0), 1000 top, 1001 left,
// 1002 bottom, 1003 height, 1004 right, 1005 horizontal position (left).
int windowFunction(int which);

// The screen: 1440 x 900 offscreen.
Rect screenRect();

// Writes an image of the window (canvas and controls) as PNG; false when it cannot.
bool saveWindowImage(int id, const std::string& path);

// --- Controls of the output window ---------------------------------------------
// Button types: 1 push, 2 check box, 3 radio button, 4 default push button.
// States: 0 disabled, 1 enabled, 2 enabled and marked (checked).
void FBButton(int id, int state, std::string_view title, Rect r, int type);
// The width a button of the type needs to show its title whole, its box or mark included.
int buttonWidthFor(std::string_view title, int type);

// Edit fields: type 7 is static text, any other an editable one-line field.
// Justification: 0 left, 1 centre, 2 right (negative values as 0).
void FBEditField(int id, std::string_view text, Rect r, int type, int justification = 0);

// Appearance controls: kind 80 progress bar, 53 slider, 55 slider with tick marks,
// 400 popup button (min = its menu number, value = the chosen item).
enum AppearanceKind : int {
  kControlProgressBar = 80,
  kControlSlider = 53,
  kControlSliderTicks = 55,
  kControlPopupButton = 400,
};
void FBAppearanceButton(int id, int state, int value, int min, int max, std::string_view title,
                        Rect r, int kind);

// A tab bar: one tab for each title; its value is the tab chosen, 1 to the count. Choosing a
// tab reports a click on the control. The pages under it are ordinary controls of the window.
void FBTabControl(int id, const std::vector<std::string>& titles, Rect r, int value);

// A scrolling text view (rich text shown as HTML, or plain text); editable or not.
void FBTextView(int id, Rect r, bool editable);
void textViewSetHtml(int id, std::string_view html);
// Shows an HTML file, so that its links to pages beside it, its places (#name) and its
// pictures resolve from where it lies; false when there is no such file.
bool textViewShowFile(int id, const std::string& path);
// The file shown (with "#place" after a link to a place in it); "" after textViewSetHtml.
std::string textViewFile(int id);
// Follows a link as a click on it does; false when it leads to nothing that exists.
bool textViewFollowLink(int id, std::string_view href);
void textViewSetPlain(int id, std::string_view text);
// The height its text takes at the view's width (a view sized to show its page whole).
int textViewTextHeight(int id);
std::string textViewPlain(int id);

bool controlExists(int id);
void removeControl(int id);
// Hides or shows a control of the output window (a hidden control takes no clicks).
void setControlShown(int id, bool shown);
bool controlShown(int id);
void setButtonState(int id, int state);
int buttonState(int id);
void setControlValue(int id, int value);
int controlValue(int id);  // check box: 1 when marked; popup: chosen item; slider: value
void setControlRange(int id, int min, int max);
void setControlTitle(int id, std::string_view title);
std::string controlTitle(int id);
Rect controlRect(int id);
// Moves and sizes a control of the output window (a text view following its window's size).
void setControlRect(int id, Rect r);

std::string editText(int id);
void setEditText(int id, std::string_view text);
void setEditColors(int id, RGB text, RGB background);
// A read-only field is drawn on the window's own background; this one is filled with
// `background` instead, so a value over a plot stays readable.
void fillStaticField(int id, RGB background);
void setEditFont(int id, int fontNumber, int size, int style);
void selectEditField(int id, int start, int end);  // focuses the field
// Selects text of a field without giving it the keyboard.
void setEditSelection(int id, int start, int end);
// The field with the keyboard in the front window: the one the person or the program chose last,
// else the first field (the topmost, then the leftmost); 0 when the window has none.
int focusedEditField();
// A window whose fields nobody has chosen yet gives the keyboard to its first field (the topmost,
// then the leftmost) with its text selected: a person types into a new window's first field.
void focusFirstEditField(int window);
// A window that gives letters or digits a meaning of its own (the channel keys of an analysis
// window): none of its fields has the keyboard until the person clicks into one or tabs to one, or
// the program selects one; a press on its drawing takes the keyboard back from the field, so that
// the window's keys act again. While a field has the keyboard, what is typed goes into the field.
void setKeysOfItsOwn(int window, bool own);
// The window's field with the keyboard; 0 when none has it (the window has the keys).
int fieldWithKeyboard(int window);
// The window's outlined (default) push button, enabled and shown: the button Return and Enter
// press (of several, the one made last); 0 when it has none.
int outlinedButtonIn(int window);
// The selected text of a field in a named window ("" when none).
std::string editSelectionIn(int window, int id);
// The same calls in a named window.
std::string editTextIn(int window, int id);
void setEditTextIn(int window, int id, std::string_view text);
bool controlExistsIn(int window, int id);
void setButtonStateIn(int window, int id, int state);
int buttonStateIn(int window, int id);
int controlValueIn(int window, int id);

// --- Fonts ---------------------------------------------------------------------
// Font numbers for the names the program asks for; the Mac names map to the desktop's
// sans, serif and mono families. 0 when the name is unknown.
int fontNumber(std::string_view name);
std::string fontFamily(int fontNumber);

// --- Drawing into the output window's canvas ----------------------------------
enum PenMode : int { kPatCopy = 8, kPatOr = 9, kPatXor = 10 };
enum TextStyle : int { kBold = 1, kItalic = 2, kUnderline = 4 };

void moveTo(int x, int y);
void move(int dx, int dy);
void lineTo(int x, int y);
// Each line drawn from its `from` to its `to` as moveTo and lineTo draw it, in one call: the
// pixels of a trace's thousands of lines are the same, the cost of one call each is not. The
// pen ends at the last line's end.
struct LineSegment {
  Point from, to;
};
void drawLines(std::span<const LineSegment> lines);
Point penPosition();
void penSize(int w, int h);
void penMode(int mode);
void penNormal();  // size 1, copy mode
void foreColor(RGB c);
void backColor(RGB c);
RGB currentForeColor();
// Colour numbers: 0 white, 1 yellow, 2 magenta, 3 cyan, 4 blue, 5 green, 6 red, 7 black.
// The basic numbered colours: 0 white, 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta, 6 red,
// anything else black. (Lines stroked by code have a table of their own in the plot layer.)
void colorNumber(int n);
RGB colorOfNumber(int n);

void frameRect(Rect r);
void paintRect(Rect r);
void eraseRect(Rect r);  // to the window background
void invertRect(Rect r);
void frameOval(Rect r);
void paintOval(Rect r);
void clearWindow();

void textFont(int fontNumber);
void textSize(int size);
void textFace(int style);
int currentTextSize();
// Draws text with its base line at the pen and moves the pen past it.
void drawString(std::string_view utf8);
int stringWidth(std::string_view utf8);
int fontAscent();

// Anti-aliased polyline in window pixels (the plot's traces).
void strokePolyline(const PointF* pts, size_t n, double width, RGB color, bool antialias);

// Images: our own pictures from the resource folders.
struct ImageData;
struct Image {
  const ImageData* data = nullptr;
  explicit operator bool() const { return data != nullptr; }
};
Image loadImage(const std::string& folder, const std::string& name);
void drawImage(Image img, Rect r);
void releaseImage(Image img);
// An image released when its holder goes, also when a Quit unwinds past the window that drew it.
class OwnedImage {
 public:
  OwnedImage() = default;
  explicit OwnedImage(Image img) : img_(img) {}
  ~OwnedImage() { releaseImage(img_); }
  OwnedImage(const OwnedImage&) = delete;
  OwnedImage& operator=(const OwnedImage&) = delete;
  OwnedImage(OwnedImage&& o) noexcept : img_(o.img_) { o.img_ = {}; }
  OwnedImage& operator=(OwnedImage&& o) noexcept {
    if (this != &o) {
      releaseImage(img_);
      img_ = o.img_;
      o.img_ = {};
    }
    return *this;
  }
  Image get() const { return img_; }
  explicit operator bool() const { return bool(img_); }

 private:
  Image img_;
};

// Shows what was drawn (the canvas is shown when Qt paints; this forces it now).
void flushWindow(int id);

// Pixel of a window's canvas (tests).
RGB canvasPixel(int window, int x, int y);

// --- Cursors ----------------------------------------------------------------
enum class Cursor { Arrow, Cross, IBeam, Wait, Image };
void setCursor(Cursor c);
void setImageCursor(const std::string& imageName, int hotX, int hotY);

}  // namespace qv::rt
