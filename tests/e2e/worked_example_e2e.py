#!/usr/bin/env python3
"""The 137-Cs worked example from a user's hands: the real kestrel and sub_Kestrel on a private
Xvfb display, typed into, clicked and checked through files and screenshots; then the same nuclide
taken from the nuclide library, computed and displayed.

Usage: worked_example_e2e.py <folder holding kestrel and sub_Kestrel> <folder for screenshots>
Exit 0 on success, 1 on a failed check, 77 when Xvfb, xdotool or ImageMagick is missing."""

import os
import struct
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x11_session import SKIP, Skip, X11Session, poll, require_tools  # noqa: E402

RED = (255, 0, 0)
TITLE_GREY = (192, 192, 192)  # Label39, the title the plot area shows until a graph replaces it

# Main window geometry in pixels (twips / 15), in the client area below the menu bar.
CLIENT_SIZE = (1256, 754)
PLOT_ORIGIN = (602, 10)      # Picture1 at (600, 8) plus its 2-pixel sunken border
PLOT_SIZE = (637, 613)
CONTROLS = {
    "Text12": (152, 264), "Command1": (440, 652), "Command2": (440, 700), "Command3": (152, 96),
    "Command4": (62, 712), "Command5": (200, 712), "Command6": (1024, 704), "Command8": (1172, 704),
    "Combo1": (805, 720), "Text15": (888, 624, 81, 33), "Text47": (1168, 624, 73, 33),
}
FORM2_FILE1_FIRST_ITEM = (56 + 30, 40 + 10)
FORM2_OK = (24 + 40, 376 + 16)
FORM4_SAVE = (48 + 44, 440 + 16)

# The sheet as the library fills it for 137-Cs: the two evaluated branches and the K, L, M and N+
# lines of the 661.7 keV transition.
# Every digit the library filled reaches the solver; the sheet's layout stays where nothing is lost.
LIBRARY_B2F_START = (b"137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.51403\r\n094.70\r\n01.176\r\n005.30\r\n"
                     b" 4 \r\n00.62422\r\n007.787\r\n00.65604\r\n001.402\r\n00.66064\r\n000.2996\r\n"
                     b"00.6615\r\n000.0748\r\n")
K_LINE_KEV = 624.2

EXPECTED_B2F = (b"137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.514\r\n094.40\r\n01.176\r\n005.60\r\n"
                b" 2 \r\n00.624\r\n007.80\r\n00.656\r\n001.40\r\n")


class ClientArea:
    """The main window seen from its client area: every place of the sheet and the graph is given
    below the menu bar, whose height the platform's fonts decide."""

    def __init__(self, window, top):
        self.window, self.top, self.id = window, top, window.id
        self.x, self.y = window.x, window.y + top

    def click(self, x, y):
        self.window.click(x, y + self.top)

    def hover(self, x, y):
        self.window.hover(x, y + self.top)

    def is_painted(self, image):
        return self.window.is_painted(image)


def client_top(image, window):
    """The client area's offset in the window: the plot's white canvas starts PLOT_ORIGIN[1] below it,
    and nothing above it in that column is white. None until the window has painted."""
    column = window.x + PLOT_ORIGIN[0] + 5
    for y in range(window.y, window.y + window.height - CLIENT_SIZE[1] + PLOT_ORIGIN[1] + 1):
        if image.pixel(column, y) == (255, 255, 255) and image.pixel(column, y + 1) == (255, 255, 255):
            return y - window.y - PLOT_ORIGIN[1]
    return None


def top_red_row(image, form1, column):
    """The highest red pixel of a screen column of the drawable area (its height), or 0 without one."""
    left, top = form1.x + PLOT_ORIGIN[0], form1.y + PLOT_ORIGIN[1]
    for y in range(PLOT_SIZE[1]):
        if image.pixel(left + column, top + y) == RED:
            return PLOT_SIZE[1] - y
    return 0


def plot_column(x_units):
    """Screen column (within the drawable area) of a horizontal plot position."""
    return round((x_units + 300) * PLOT_SIZE[0] / 2350)


def plot_row(y_units):
    return round((7.2 - y_units) * PLOT_SIZE[1] / 8)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def red_column_count(image, form1, column):
    """Red pixels in one screen column of the frame, from the top of the frame to the energy axis."""
    left = form1.x + PLOT_ORIGIN[0]
    top = form1.y + PLOT_ORIGIN[1]
    return image.count_in_column(left + column, top + plot_row(6.9), top + plot_row(0.0) + 1, RED)


def rightmost_red_column(image, form1):
    """The last screen column of the frame that holds red: where the curve (or a line) ends."""
    return max((c for c in range(PLOT_SIZE[0]) if red_column_count(image, form1, c) > 0), default=-1)


def plot_region(image, form1):
    return image.region(form1.x + PLOT_ORIGIN[0], form1.y + PLOT_ORIGIN[1], *PLOT_SIZE)


def red_in_plot(image, form1):
    return image.count_in_region(form1.x + PLOT_ORIGIN[0], form1.y + PLOT_ORIGIN[1], *PLOT_SIZE, RED)


def control_region(image, form1, name):
    left, top, width, height = CONTROLS[name]
    return image.region(form1.x + left, form1.y + top, width, height)


def plot_and_readouts(image, form1):
    """What the pointer changes: the plot area with its cursor lines and the two readouts."""
    return plot_region(image, form1) + control_region(image, form1, "Text15") + control_region(image, form1, "Text47")


def shows_the_title(image, form1):
    return image.count_in_region(form1.x + PLOT_ORIGIN[0], form1.y + PLOT_ORIGIN[1], *PLOT_SIZE, TITLE_GREY) > 200


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", "%s is not a Windows bitmap" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    check(bits in (24, 32), "unexpected bitmap depth %d" % bits)
    step = bits // 8
    stride = (width * step + 3) // 4 * 4
    rows = abs(height)

    def pixel(x, y):
        row = rows - 1 - y if height > 0 else y
        i = offset + row * stride + x * step
        b, g, r = data[i:i + 3]
        return (r, g, b)
    return width, rows, pixel


def wait_for_file(path, what):
    poll(what, lambda: os.path.exists(path))


def hide_cursor_lines(session, form1):
    # The left margin beside the axis labels is outside the graph: the readout hides both lines there.
    form1.hover(PLOT_ORIGIN[0] + 5, PLOT_ORIGIN[1] + 300)


def press_return_in_box(session, what, known, name_regex="^Kestrel$"):
    box = session.find_window(what, name_regex, exclude=known)
    box.wait_until_painted(what)
    box.hover(box.width // 2, 10)
    box.focus()
    session.key("Return")
    poll(what + " to close", lambda: not box.is_visible())


def run(program_folder, artifacts, workdir):
    session = X11Session(workdir, artifacts)
    try:
        session.start_server()
        session.start_program(os.path.join(program_folder, "kestrel"))
        window = session.find_window("the main window", "^Kestrel$",
                                     lambda w: w.width == CLIENT_SIZE[0] and w.height > CLIENT_SIZE[1])
        painted = session.wait_for_steady("the first paint", window.shot, lambda s: client_top(s, window) is not None)
        form1 = ClientArea(window, client_top(painted, window))
        # The reference start picture: the title painted, no curve, and holding still.
        start = session.wait_for_steady(
            "a steady start picture", lambda s: plot_region(s, form1),
            lambda s: shows_the_title(s, form1) and red_in_plot(s, form1) == 0 and form1.is_painted(s), name="01-start")
        start_plot = plot_region(start, form1)

        # The sheet, along the Enter chain from the nuclide name.
        form1.click(*CONTROLS["Text12"])
        session.type_text("137-Cs")
        session.key("Return")
        for text in ["137", "55", "2", "0.514", "94.4", "1.176", "5.6"]:
            session.type_text(text)
            session.key("Return")
        session.key(*["Return"] * 26)  # β rows 3 to 15 stay empty
        for text in ["2", "0.624", "7.8", "0.656"]:
            session.type_text(text)
            session.key("Return")
        session.type_text("1.4")

        b2f = os.path.join(workdir, "B2F.dat")
        result = os.path.join(workdir, "137-Cs.csv")
        form1.click(*CONTROLS["Command1"])
        wait_for_file(b2f, "B2F.dat")
        with open(b2f, "rb") as f:
            written = f.read()
        check(written == EXPECTED_B2F, "B2F.dat holds %r" % written)
        wait_for_file(result, "the solver's result file")
        with open(result, "rb") as f:
            lines = [line for line in f.read().splitlines() if line.strip()]
        header_lines = 3 + 1 + 2 + 1 + 2  # Z, Zd, A; NB and its rows; NC and its rows
        check(len(lines) - header_lines == 3000,
              "result file has %d lines after its header" % (len(lines) - header_lines))
        for k, line in enumerate(lines[header_lines:], start=1):
            energy, value = (float(field) for field in line.split(b","))
            check(abs(energy - 0.002 * k) < 1e-9 and value >= 0, "result line %d reads %r" % (k, line))
        press_return_in_box(session, "the result notice", known=(form1.id,), name_regex="^  Kestrel$")

        # Display: the curve replaces the grey title.
        form1.click(*CONTROLS["Command2"])
        hide_cursor_lines(session, form1)
        shown = session.wait_for_steady("the logarithmic graph", lambda s: plot_region(s, form1),
                                        lambda s: red_in_plot(s, form1) > 500, differs_from=start_plot,
                                        name="02-display")
        shown_plot = plot_region(shown, form1)

        # The numbers of the spectrum shown, copied for a spreadsheet (Ctrl+Shift+C).
        session.key("ctrl+shift+c")
        copied = poll("the numbers on the clipboard", lambda: (lambda t: t if t.startswith("核種\t137-Cs\n") else "")(
            session.clipboard_text()))
        rows = [line.split("\t") for line in copied.split("\n")]
        # The six numbers, then those of the whole decay (Auger electrons, photons, the share of the
        # decays the data covers) and the evaluation beside ours, an empty line and the branch table.
        # Every number has its 1σ in a third column; a name, words or a dash have none.
        check(len(rows[0]) == 2 and all(len(r) == 3 for r in rows[1:10]) and all(len(r) in (2, 3) for r in rows[10:12])
              and len(rows[12]) == 2 and rows[13] == [""] and len(rows[14]) == 9,
              "the copy is 13 labelled rows, an empty line and the branch table: %r" % copied)
        check(rows[4][0] == "電子数 / 崩壊" and abs(float(rows[4][1]) - 1.092) < 1e-9,
              "the copy gives 1.092 electrons per decay: %r" % rows[4])

        # Readout at 1.000 MeV, a little above the middle of the frame.
        x_units, y_units = 1000.0, 3.0
        column = plot_column(x_units)
        before = shown
        form1.hover(PLOT_ORIGIN[0] + column, PLOT_ORIGIN[1] + plot_row(y_units))
        frame_height = plot_row(0.0) - plot_row(6.9) + 1
        tracked = session.wait_for_steady(
            "the vertical cursor line and the readouts", lambda s: plot_and_readouts(s, form1),
            lambda s: red_column_count(s, form1, column) >= frame_height - 2 and all(
                control_region(s, form1, name) != control_region(before, form1, name) for name in ("Text15", "Text47")),
            name="03-readout")
        for name in ("Text15", "Text47"):
            check(control_region(tracked, form1, name) != control_region(before, form1, name),
                  "%s did not change under the pointer" % name)
        for offset in (-3, 3):
            check(red_column_count(tracked, form1, column + offset) < frame_height // 4,
                  "the cursor line is wider than one pixel (column %+d)" % offset)
        hide_cursor_lines(session, form1)
        session.wait_for_steady("the cursor lines to hide", lambda s: plot_and_readouts(s, form1),
                                lambda s: red_column_count(s, form1, column) < frame_height // 4)

        # Redraw at 1 MeV: the curve is stretched to twice its width.
        form1.click(*CONTROLS["Combo1"])
        session.key("ctrl+a")
        session.type_text("1")
        form1.click(*CONTROLS["Command6"])
        hide_cursor_lines(session, form1)
        redrawn = session.wait_for_steady(
            "the redrawn graph", lambda s: plot_region(s, form1), lambda s: red_in_plot(s, form1) > 500,
            differs_from=shown_plot, name="04-redraw")
        # The redraw stops at the floor of the decades, so what it shows depends on the spectrum (with
        # the measured shape of the 1176 keV branch it ends near 0.55 MeV, before the conversion
        # lines); wherever that is, it lies further right than anything of the graph at 2 MeV.
        check(rightmost_red_column(redrawn, form1) > rightmost_red_column(shown, form1),
              "the redraw at 1 MeV did not stretch the curve beyond the graph at 2 MeV")

        # Save the graph as a bitmap while the cursor lines are on screen: they must stay out of the file.
        save_column = plot_column(1500.0)
        form1.hover(PLOT_ORIGIN[0] + save_column, PLOT_ORIGIN[1] + plot_row(3.0))
        session.wait_for_steady("the cursor line before saving", lambda s: plot_region(s, form1),
                                lambda s: red_column_count(s, form1, save_column) >= frame_height - 2)
        form1.click(*CONTROLS["Command8"])
        form4 = session.find_window("the bitmap dialog", "^Kestrel$", lambda w: (w.width, w.height) == (314, 490))
        form4.wait_until_painted("the bitmap dialog")
        bmp = os.path.join(workdir, "137-Cs.bmp")
        form4.click(*FORM4_SAVE)
        wait_for_file(bmp, "137-Cs.bmp")
        press_return_in_box(session, "the saved notice", known=(form1.id, form4.id))
        poll("the bitmap dialog to hide", lambda: not form4.is_visible())
        width, height, pixel = read_bmp(bmp)
        check((width, height) == PLOT_SIZE, "bitmap is %d x %d" % (width, height))
        red_columns = [sum(1 for y in range(height) if pixel(x, y) == RED) for x in range(width)]
        check(sum(red_columns) > 500, "the bitmap holds no curve")
        on_screen = plot_region(redrawn, form1)
        in_file = b"".join(bytes(pixel(x, y)) for y in range(height) for x in range(width))
        check(in_file == on_screen, "the bitmap differs from the graph on screen")
        check(red_columns[save_column] < frame_height // 4, "the bitmap holds the vertical cursor line")

        # Load the result back through the browser: the first graph comes back.
        form1.click(*CONTROLS["Command3"])
        form2 = session.find_window("the browser", "^Kestrel$", lambda w: (w.width, w.height) == (284, 425))
        form2.wait_until_painted("the browser")
        form2.click(*FORM2_FILE1_FIRST_ITEM)
        form2.click(*FORM2_OK)
        poll("the browser to hide after loading", lambda: not form2.is_visible())
        hide_cursor_lines(session, form1)
        session.wait_for_steady("the loaded graph to match the first display", lambda s: plot_region(s, form1),
                                lambda s: plot_region(s, form1) == shown_plot, name="05-load")

        # Reset, confirmed with Return: the start picture comes back.
        form1.click(*CONTROLS["Command5"])
        press_return_in_box(session, "the reset question", known=(form1.id,))
        hide_cursor_lines(session, form1)
        session.wait_for_steady("the plot area to show its start picture", lambda s: plot_region(s, form1),
                                lambda s: plot_region(s, form1) == start_plot, name="06-reset")

        # The same nuclide from the library, opened through the menu bar (a click on its first menu,
        # then the item's mnemonic), searched, filled with Return on the match, computed and displayed.
        os.remove(b2f)
        os.remove(result)
        window.click(30, form1.top // 2)
        session.key("l")
        library = session.find_window("the library", "^Kestrel - ")
        library.wait_until_painted("the library")
        library.focus()
        session.type_text("Cs-137")
        session.key("Return", "Return")
        form1.click(*CONTROLS["Command1"])
        wait_for_file(b2f, "B2F.dat from the library's sheet")
        with open(b2f, "rb") as f:
            written = f.read()
        check(written.startswith(LIBRARY_B2F_START), "the library's B2F.dat holds %r" % written)
        wait_for_file(result, "the solver's result for the library's sheet")
        press_return_in_box(session, "the result notice", known=(form1.id, library.id), name_regex="^  Kestrel$")
        form1.click(*CONTROLS["Command2"])
        hide_cursor_lines(session, form1)
        library_graph = session.wait_for_steady("the library's graph", lambda s: plot_region(s, form1),
                                                lambda s: red_in_plot(s, form1) > 500, differs_from=start_plot,
                                                name="07-library")
        # The 137-Cs shape: the continuum where the typed sheet's graph has it, and the K line standing well
        # above it. The evaluated 1176 keV branch is 5.3 % against the typed 5.6 %: some 4 pixels lower on
        # the logarithmic scale above the 514 keV end point, so the curve leaves the frame a little earlier.
        # The library's sheet brings the rest of the decay too: the Auger electrons of barium, whose
        # lines below 40 keV stand above the continuum as the conversion lines do. The graph is drawn
        # relative to its highest point, now an Auger line, so the whole continuum sits lower by one
        # offset on the logarithmic scale, and reaches the frame's foot a little earlier.
        rows = [(c, top_red_row(shown, form1, c), top_red_row(library_graph, form1, c))
                for c in range(plot_column(10), plot_column(1100))
                if not 600 < c * 2350 / 637 - 300 < 700 and not c * 2350 / 637 - 300 < 45]
        both = [(c, typed, taken) for c, typed, taken in rows if typed and taken]
        check(len(both) > 0.75 * sum(1 for _, typed, _ in rows if typed), "the library's continuum is cut short")
        offsets = sorted(taken - typed for _, typed, taken in both)
        shift = offsets[len(offsets) // 2]
        check(shift <= 0, "the library's continuum stands higher than the typed one (%d pixels)" % shift)
        apart = [c for c, typed, taken in both if abs(taken - typed - shift) > 6]
        check(not apart, "the library's continuum departs from the typed one in columns %s" % apart[:10])
        k_column = plot_column(K_LINE_KEV)
        line_top = max(top_red_row(library_graph, form1, c) for c in range(k_column - 1, k_column + 2))
        beside = max(top_red_row(library_graph, form1, k_column + offset) for offset in (-12, 12))
        check(line_top > beside + 20, "no K line at %g keV: the curve reaches %d there, %d beside it"
              % (K_LINE_KEV, line_top, beside))

        # Exit.
        check(os.path.exists(b2f), "B2F.dat vanished before exit")
        form1.click(*CONTROLS["Command4"])
        poll("the program to end", lambda: session.program.poll() is not None)
        check(not os.path.exists(b2f), "B2F.dat is still there after exit")
        for name in ("137-Cs.csv", "137-Cs.bmp"):
            check(os.path.exists(os.path.join(workdir, name)), name + " did not survive exit")
    finally:
        session.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program_folder, artifacts = sys.argv[1], sys.argv[2]
    try:
        require_tools("Xvfb", "xdotool", "xclip", "import")
    except Skip as reason:
        print("SKIP:", reason)
        return SKIP
    os.makedirs(artifacts, exist_ok=True)
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kestrel-e2e-") as workdir:
        try:
            run(program_folder, artifacts, workdir)
        except Skip as reason:
            print("SKIP:", reason)
            return SKIP
        except AssertionError as failure:
            print("FAILED:", failure)
            print("screenshots and the program's output are in", artifacts)
            return 1
    print("passed in %.1f s" % (time.monotonic() - began))
    return 0


if __name__ == "__main__":
    sys.exit(main())
