"""The program on a real X server, as a person meets it: Xvfb at 1440 x 900 with the openbox window
manager, the pointer and the keys driven through the X test extension (xdotool), the screen taken
with ImageMagick's grabber. No event file: the program reads the same input a person would give.

    with Desktop(program, work) as d:
        qv = d.start(recording)
        plot = d.wait_window(r"^File 1: ")
        d.key("ctrl+y")
        ...

Every process a run starts (the X server, the window manager, each program) ends with it, also when
a step fails or the run is interrupted. A step that waits does so for a condition, bounded by a
timeout, never for a fixed time alone. A run skips (status 77) when the tools are missing, unless
QV_DESKTOP_REQUIRED is set (continuous integration), where it fails.
"""
import contextlib
import functools
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import time
import traceback

SKIPPED = 77
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import", "xclip")
# A line of `xwininfo -root -tree -int` for one of the program's windows: id, "name", class,
# width x height, place in its parent, place on the screen.
TREE_LINE = re.compile(r'^\s*(\d+) "(.*)": \("quorvelant" "[^"]*"\)\s+(\d+)x(\d+)\+?-?\d+\+?-?\d+\s+\+?(-?\d+)\+?(-?\d+)\s*$',
                       re.M)
HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
EXAMPLE = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "examples", "respirometry-run.KXdata"))
sys.path.insert(0, E2E)

# Slow machines get more room, never less: every wait ends as soon as its condition holds.
SLOW = float(os.environ.get("QV_DESKTOP_SLOW", "1"))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


@functools.lru_cache(maxsize=None)
def tool_path(name):
    """Where a tool is, looked up once rather than along PATH at each of its many starts."""
    return shutil.which(name) or name


def wait_for(what, condition, timeout=20.0, every=0.05):
    """Polls condition() until it returns something true, which is returned; fails after timeout s.
    The polls start `every` s apart and thin out to 0.25 s in a long wait: each poll starts X
    clients, which on a small machine take the time the program needs to answer."""
    end = time.monotonic() + timeout * SLOW
    pause = every
    while True:
        got = condition()
        if got:
            return got
        if time.monotonic() > end:
            raise Failure("waited %.0f s for %s" % (timeout * SLOW, what))
        time.sleep(pause)
        pause = min(max(pause, pause * 1.5), max(every, 0.25))


class Window:
    def __init__(self, wid, name, x, y, w, h):
        self.wid, self.name, self.x, self.y, self.w, self.h = wid, name, x, y, w, h

    def __repr__(self):
        return "%r at %d,%d %dx%d" % (self.name, self.x, self.y, self.w, self.h)


class Program:
    def __init__(self, proc, out, err):
        self.proc, self.out, self.err = proc, out, err

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, what, timeout=20.0):
        wait_for(what, lambda: not self.running(), timeout)
        return self.proc.returncode

    def errors(self):
        try:
            return open(self.err, encoding="utf-8", errors="replace").read()
        except OSError:
            return ""


class Desktop:
    def __init__(self, program, work, screen=(1440, 900)):
        self.program = os.path.abspath(program)
        self.screen = screen
        self.work = os.path.abspath(work)
        self.procs = []
        self.display = None
        self.env = None
        self.pointer = None

    # --- the X server and the window manager -------------------------------------------

    def __enter__(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QV_EVENTS", "QT_", "XDG_", "DISPLAY"))}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        self.env = env
        try:
            self._start_server()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, args, log, env=None):
        out = open(log, "wb")
        proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                env=env or self.env, start_new_session=True)
        out.close()
        self.procs.append(proc)
        return proc

    def _start_server(self):
        self.display = self._new_display("xvfb.log")
        self.env["DISPLAY"] = self.display

    def second_display(self):
        """Another X server beside the first (a second seat, a remote session of the same user), with
        no window manager: its display name. Look at it through `on(display)`."""
        return self._new_display("xvfb-second.log")

    @contextlib.contextmanager
    def on(self, display):
        """The X clients run in the block (windows, keys, waits) go to `display`."""
        first = self.env["DISPLAY"]
        self.env["DISPLAY"] = display
        try:
            yield
        finally:
            self.env["DISPLAY"] = first

    def _new_display(self, log_name):
        # The server picks a free display itself and writes its number once it accepts clients.
        r, w = os.pipe()
        log = open(os.path.join(self.work, log_name), "wb")
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % self.screen, "-nolisten",
                                 "tcp", "-noreset"], stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(w,),
                                start_new_session=True)
        log.close()
        os.close(w)
        self.procs.append(proc)
        number = b""
        end = time.monotonic() + 20 * SLOW
        while not number.endswith(b"\n"):
            left = end - time.monotonic()
            ready, _, _ = select.select([r], [], [], max(left, 0))
            chunk = os.read(r, 16) if ready else b""
            if not chunk:
                os.close(r)
                raise Failure("the X server did not start (see %s)" % log_name)
            number += chunk
        os.close(r)
        return ":" + number.decode().strip()

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], os.path.join(self.work, "openbox.log"))
        wait_for("the window manager", lambda: "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                except OSError:
                    pass
        for proc in reversed(self.procs):
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except OSError:
                    pass
                proc.wait()
        self.procs = []

    def x(self, args, check_status=False):
        """Runs an X client of the tools on this display; its standard output."""
        try:
            done = subprocess.run([tool_path(args[0])] + list(args[1:]), env=self.env, capture_output=True,
                                  timeout=20 * SLOW)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not answer" % args[0])
        if check_status and done.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace").strip()))
        return done.stdout.decode(errors="replace")

    # --- the program --------------------------------------------------------------------

    def start(self, *args, name="qv", env=None):
        e = dict(self.env)
        e.update(env or {})
        out = os.path.join(self.work, name + ".out")
        err = os.path.join(self.work, name + ".err")
        outf, errf = open(out, "wb"), open(err, "wb")
        proc = subprocess.Popen([self.program] + list(args), stdin=subprocess.DEVNULL, stdout=outf, stderr=errf,
                                env=e, cwd=self.work, start_new_session=True)
        outf.close()
        errf.close()
        self.procs.append(proc)
        return Program(proc, out, err)

    # --- windows ------------------------------------------------------------------------

    def windows(self):
        """The program's mapped windows that have a title, in the window manager's search order.
        Names and places come from one look at the window tree (two X clients a poll, not two a
        window: the waits poll often, and on a small machine the clients' start-ups were most of
        a run's work); a name the tree does not give as plain text is asked of the window."""
        visible = self.x(["xdotool", "search", "--onlyvisible", "--classname", "^quorvelant$"]).split()
        if not visible:
            return []
        tree = {}
        for m in TREE_LINE.finditer(self.x(["xwininfo", "-root", "-tree", "-int"])):
            tree[m.group(1)] = (m.group(2), tuple(int(m.group(k)) for k in (5, 6, 3, 4)))
        found = []
        for wid in visible:
            name, geo = tree.get(wid, (None, None))
            if geo is None:
                geo = self.geometry(wid)
            if name is None or "\\" in name or not name.isprintable():
                name = self.x(["xdotool", "getwindowname", wid]).rstrip("\n")
            if name and geo:
                found.append(Window(wid, name, *geo))
        return found

    def geometry(self, wid):
        """(x, y, width, height) of a window's client area on the screen, or None when it is gone.
        (xdotool's own answer counts the window manager's frame twice.)"""
        info = self.x(["xwininfo", "-id", wid])
        got = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info, re.M))
        if len(got) < 4:
            return None
        return (int(got["Absolute upper-left X"]), int(got["Absolute upper-left Y"]), int(got["Width"]),
                int(got["Height"]))

    def find(self, pattern):
        rx = re.compile(pattern)
        for w in self.windows():
            if rx.search(w.name):
                return w
        return None

    def wait_window(self, pattern, timeout=20.0):
        """The window once it is up and in its place: a new window is framed and may be moved once
        more by the window manager or the program, so its place is the one two looks agree on
        (a click computed from the first look landed a title bar's height off)."""
        w = wait_for("a window titled /%s/ (open: %s)" % (pattern, self.titles()), lambda: self.find(pattern),
                     timeout)
        end = time.monotonic() + 2 * SLOW
        while time.monotonic() < end:
            time.sleep(0.1)
            now = self.find(pattern)
            if now is None or (now.x, now.y, now.w, now.h) == (w.x, w.y, w.w, w.h):
                break
            w = now
        return w

    def wait_gone(self, pattern, timeout=20.0):
        wait_for("the window /%s/ to close" % pattern, lambda: self.find(pattern) is None, timeout)

    def titles(self):
        try:
            return [w.name for w in self.windows()]
        except Failure:
            return []

    def active(self):
        return self.x(["xdotool", "getactivewindow", "getwindowname"]).rstrip("\n")

    def in_front(self, *windows):
        """Whether the windows lie one in front of the next, first in front, as the window manager
        stacks them."""
        out = self.x(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        order = [int(h, 16) for h in re.findall(r"0x[0-9a-fA-F]+", out.split("=", 1)[-1])]
        at = [order.index(int(w.wid)) if int(w.wid) in order else -1 for w in windows]
        return -1 not in at and all(a > b for a, b in zip(at, at[1:]))

    def frame(self, window):
        """(left, right, top, bottom): the window manager's frame round the window."""
        out = self.x(["xprop", "-id", window.wid, "_NET_FRAME_EXTENTS"])
        nums = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[-1])] if "=" in out else []
        return tuple(nums) if len(nums) == 4 else (0, 0, 0, 0)

    def outer(self, window):
        """The window with its frame: (left, top, right, bottom) on the screen."""
        l, r, t, b = self.frame(window)
        return (window.x - l, window.y - t, window.x + window.w + r, window.y + window.h + b)

    def strips(self):
        """Mapped windows of the program that the window manager does not frame (the label strip;
        while no menu is open)."""
        out = []
        for wid in self.mapped():
            geo = self.geometry(wid)
            if geo and geo[2] > 1 and geo[3] > 1:
                w = Window(wid, self.x(["xdotool", "getwindowname", wid]).rstrip("\n"), *geo)
                if self.frame(w) == (0, 0, 0, 0):
                    out.append(w)
        return out

    # --- the person's hands ---------------------------------------------------------------

    def move(self, x, y):
        # Only the runs move the pointer. A move to where it already is would wait (--sync) for a
        # motion that never comes.
        if self.pointer == (x, y):
            return
        self.x(["xdotool", "mousemove", "--sync", str(x), str(y)], True)
        self.pointer = (x, y)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.x(["xdotool", "click", str(button)], True)

    def click_in(self, window, x, y):
        """A click at (x, y) of the window's client area."""
        self.click(window.x + x, window.y + y)

    def drag(self, x0, y0, x1, y1, steps=4):
        self.move(x0, y0)
        self.x(["xdotool", "mousedown", "1"], True)
        for i in range(1, steps + 1):
            time.sleep(0.03)
            self.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        self.x(["xdotool", "mouseup", "1"], True)

    def key(self, *keys):
        self.x(["xdotool", "key", "--delay", "40"] + list(keys), True)

    def type(self, text):
        self.x(["xdotool", "type", "--delay", "15", text], True)

    def field(self, window, x, y, text):
        """Types `text` into the edit field at (x, y) of the window, in place of what it holds."""
        self.click_in(window, x, y)
        self.key("ctrl+a")
        self.type(text)

    def field_text(self):
        """What the field that has the keyboard holds: its text selected (Ctrl-A) and copied (Ctrl-C),
        read back from the clipboard (a marker put there first tells an old copy from the new one)."""
        marker = "no copy yet"
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=marker.encode(), env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20 * SLOW)
        self.key("ctrl+a", "ctrl+c")

        def copied():
            text = self.x(["xclip", "-o", "-selection", "clipboard"])
            return text if text != marker else None
        return wait_for("the field's text on the clipboard", copied, 5)

    def menu(self, menu_index, *steps, window=r"^(File|Plot Window) \d+: "):
        """A menu of a window's menu bar by keys, once that window (by default a plot window) has
        the keyboard: Alt, then right to menu number menu_index (1 is the first), open it, then
        the keys given (Down, Right, Return...)."""
        self.wait_keyboard(window)
        before = set(self.mapped())
        self.key("alt")
        self.key(*(["Right"] * (menu_index - 1) + ["Down"]))
        wait_for("menu %d to open" % menu_index, lambda: set(self.mapped()) - before, 5)
        self.key(*steps)

    def wait_keyboard(self, window, timeout=10.0):
        """Waits until a window titled /window/ has the keyboard (the person's window)."""
        try:
            wait_for("the keyboard", lambda: re.search(window, self.active()), timeout)
        except Failure:
            raise Failure("the keyboard is with %r, not with a window /%s/" % (self.active(), window))

    def mapped(self):
        """The program's mapped windows (menus open included)."""
        return self.x(["xdotool", "search", "--onlyvisible", "--classname", "^quorvelant$"]).split()

    def close_box(self, window):
        """A click on the close box of the window manager's frame (openbox: the right end of the
        title bar)."""
        l, r, t, b = self.frame(window)
        check(t > 0, "%r has no title bar" % window.name)
        self.click(window.x + window.w + r - 10, window.y - t // 2)

    def click_title(self, window):
        """A click on the window's title bar, as a person brings a window to the front."""
        l, r, t, b = self.frame(window)
        check(t > 0, "%r has no title bar" % window.name)
        self.click(window.x + window.w // 3, window.y - t // 2)

    def pixels(self, x, y, w, h):
        """The screen's pixels in the rectangle (x, y, w, h), as raw RGB bytes, three a pixel."""
        try:
            done = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-depth", "8",
                                   "rgb:-"],
                                  env=self.env, capture_output=True, timeout=20 * SLOW)
        except subprocess.TimeoutExpired:
            raise Failure("import did not answer")
        check(done.returncode == 0 and done.stdout, "the screen could not be read: %s" % done.stderr.decode(errors="replace"))
        return done.stdout

    def pixels_in(self, window, x, y, w, h):
        """The pixels of a rectangle of the window's client area."""
        return self.pixels(window.x + x, window.y + y, w, h)

    def screenshot(self, path):
        self.x(["import", "-window", "root", "png24:" + path], True)
        return path

    # --- files the program writes -----------------------------------------------------------

    def wait_file(self, path, timeout=20.0):
        """Waits until the file exists and has stopped growing."""
        def settled():
            try:
                size = os.path.getsize(path)
            except OSError:
                return False
            time.sleep(0.2)
            return size > 0 and os.path.getsize(path) == size
        wait_for("the file " + path, settled, timeout)


def run(body, timeout=180, screen=(1440, 900)):
    """Runs body(desktop) on a fresh desktop of `screen` pixels and exits with the test's status:
    0 passed, 1 failed, 77 skipped. Arguments: the program and the run's work folder."""
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("real-display stage: %s missing" % ", ".join(missing))
        sys.exit(1 if os.environ.get("QV_DESKTOP_REQUIRED") else SKIPPED)
    program, work = sys.argv[1], sys.argv[2]

    def expired(*_):
        raise Failure("the run took more than %d s" % timeout)

    signal.signal(signal.SIGALRM, expired)
    signal.signal(signal.SIGTERM, expired)
    signal.alarm(int(timeout * SLOW))
    d = Desktop(program, work, screen)
    try:
        with d:
            try:
                body(d)
            except BaseException:
                try:
                    print("windows: %s" % d.titles())
                    print("screen: " + d.screenshot(os.path.join(d.work, "failed.png")))
                except BaseException:
                    pass
                raise
    except Failure as f:
        signal.alarm(0)
        print("FAIL: %s" % f)
        # Where in the run it failed: the steps of the test's own files, not the desktop's.
        here = os.path.abspath(__file__)
        steps = ["%s:%d %s" % (os.path.basename(s.filename), s.lineno, s.name)
                 for s in traceback.extract_tb(f.__traceback__) if os.path.abspath(s.filename) != here]
        print("at: " + " > ".join(steps))
        sys.exit(1)
    except BaseException:
        signal.alarm(0)
        traceback.print_exc()
        sys.exit(1)
    signal.alarm(0)
    print("passed")
    sys.exit(0)
