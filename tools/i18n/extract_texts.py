#!/usr/bin/env python3
"""The program's own texts, for the catalogs: what the sources mark with
Translate, TranslateAs, TranslateFilled, TranslatePluralFilled or
CatalogText, the dialog templates' texts, the Windows string table, and the
desktop entry's and the AppStream metadata's texts (read by xgettext, as
msgfmt translates those files). Writes the catalog template (.pot); with
--check, compares it with the one in the tree instead (where each text is
written may move without the template being written again).

Each entry tells the translator where its text stands: a template text its
control's kind, its width and the room a translation may fill inside it
(in the edition that leaves less: the margins the fit tests measure with,
from tests/fakes/text_room.h), a column title the same, and any text what the
developer wrote for translators just above it: comment lines that begin
"Translators:" ("// Translators: {1} is the device's name." in C++, "#
Translators: ..." in a dialog template).
Usage: extract_texts.py SOURCE_DIR POT [--check]"""

import re
import subprocess
import sys
import tempfile
import textwrap
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from po_files import _unquote, split_key, template_texts as compiled_template_texts  # noqa: E402

SOURCE_FOLDERS = ("app", "lan", "drives", "devices", "webui", "protocol", "platform", "ui", "tools/cli")
# Each marker and the arguments that are texts: the English, a context
# before it, or a singular and a plural.
MARKERS = {
    "Translate": ("english",),
    "TranslateFilled": ("english",),
    "CatalogText": ("english",),
    "TranslateAs": ("context", "english"),
    "TranslatePluralFilled": ("english", "plural"),
}
MARKER = re.compile(r"\b(" + "|".join(MARKERS) + r")\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
TOKEN = re.compile(r'"(?:[^"\\\n]|\\.)*"|\S+')
# The product's and its makers' names are the same in every language.
UNTRANSLATED = {"Varnel Lumora Utility", "The Varnel Lumora Utility developers"}
DESKTOP_FILES = {
    "resources/net.varnel.LumoraUtility.desktop": "the desktop entry (menus and launchers)",
    "resources/net.varnel.LumoraUtility.metainfo.xml": "the AppStream metadata (software centres)",
}
# A template control's kind as a translator knows it; the kinds not here
# have no text of their own.
CONTROL_KINDS = {
    "button": "button",
    "default": "button",
    "group": "group box title",
    "label": "label",
    "plain": "label",
    "combo": "drop-down list item",
    "sorted": "drop-down list item",
}
# Where the fit tests' margins are, and each kind's margin by its name there
# (less its edition, Qt or Win32).
TEXT_ROOM = "tests/fakes/text_room.h"
MARGIN = re.compile(r"constexpr int k(\w+?)(Qt|Win32) = (\d+);")
KIND_MARGINS = {
    "button": "ButtonMargin",
    "group box title": "GroupTitleMargin",
    "label": "LabelMargin",
    "drop-down list item": "ListItemMargin",
    "column title": "ColumnTitleMargin",
}
# The dialog fonts' average character width in pixels at 96 dpi (Arial and
# its metric twin Liberation Sans, measured as app/dialog_units.h says).
FONT_BASE_WIDTH = {("Arial", 8): 6, ("Arial", 9): 7}
HEADER = [
    'msgid ""',
    'msgstr ""',
    '"Project-Id-Version: varnel-lumora\\n"',
    '"MIME-Version: 1.0\\n"',
    '"Content-Type: text/plain; charset=UTF-8\\n"',
    '"Content-Transfer-Encoding: 8bit\\n"',
    '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"',
    "",
]


class Texts:
    """The entries found so far: (context, English) to its plural, the
    places it is written and the notes for its translator."""

    def __init__(self):
        self.entries = {}

    def add(self, english, place, *, context=None, plural=None, notes=()):
        entry = self.entries.setdefault((context, english), {"plural": None, "places": [], "notes": []})
        entry["plural"] = entry["plural"] or plural
        entry["places"].append(place)
        for note in notes:
            if note and note not in entry["notes"]:
                entry["notes"].append(note)


def spoken_name_context(top):
    """The context the program looks a spoken name up in, as it says it."""
    header = (top / "app" / "dialog_template.h").read_text(encoding="utf-8")
    return re.search(r'kSpokenNameContext\s*=\s*"([^"]*)"', header).group(1)


def call_arguments(text, start):
    """The sources of a call's arguments, from just after its '('."""
    arguments, depth, begin, i = [], 0, start, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i = LITERAL.match(text, i).end()
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            arguments.append(text[begin:i])
            begin = i + 1
        i += 1
    arguments.append(text[begin:i])
    return arguments


def literals(argument):
    """The texts of an argument: adjacent literals joined, a ternary's two
    branches apart; nothing when the argument names no literal."""
    texts, current, i = [], None, 0
    while i < len(argument):
        match = LITERAL.match(argument, i)
        if match:
            current = (current or "") + _unquote(match.group(1))
            i = match.end()
            continue
        if not argument[i].isspace() and current is not None:
            texts.append(current)
            current = None
        i += 1
    if current is not None:
        texts.append(current)
    return texts


def translators_note(lines, index, comment):
    """What the comment lines just above lines[index] say from their
    "Translators:" on, as one line; empty without one."""
    above = index
    while above > 0 and lines[above - 1].strip().startswith(comment):
        above -= 1
    block = [line.strip()[len(comment) :].strip() for line in lines[above:index]]
    for start, line in enumerate(block):
        if line.startswith("Translators:"):
            return " ".join([line[len("Translators:") :].strip(), *block[start + 1 :]]).strip()
    return ""


def pixels(units, base_width):
    """Dialog units across as pixels, rounded as app/dialog_units.cpp does."""
    return (units * base_width + 2) // 4


def text_margins(top):
    """Each margin's name in the fit tests' header to its figure in the
    edition that takes more."""
    margins = {}
    for name, _, figure in MARGIN.findall((top / TEXT_ROOM).read_text(encoding="utf-8")):
        margins[name] = max(margins.get(name, 0), int(figure))
    return margins


def room_note(what, width, margins):
    """A control's kind, its width and the room a text has inside it."""
    return f"{what}, {width} px wide: the text may take {width - margins[KIND_MARGINS[what]]} px"


def control_widths(top):
    """Each named template control's width in pixels at 96 dpi."""
    widths = {}
    for path in sorted((top / "resources").glob("*.dlg")):
        base_width = None
        for line in path.read_text(encoding="utf-8").splitlines():
            tokens = TOKEN.findall(line)
            if not tokens or line.startswith("#"):
                continue
            if tokens[0] == "DIALOG":
                base_width = FONT_BASE_WIDTH.get((_unquote(tokens[6][1:-1]), int(tokens[5])))
            elif base_width and tokens[2] != "-":
                widths[tokens[2]] = pixels(int(tokens[6]), base_width)
    return widths


def column_notes(top, lines):
    """The notes of app/table_columns.h's titles by line: each column's
    width and the room its title has in what shows of it (kDeviceColumns
    are the deviceTable's, and its last column is partly out of sight until
    the table is scrolled)."""
    margins, widths = text_margins(top), control_widths(top)
    notes, box, start = {}, None, 0
    for index, line in enumerate(lines):
        table = re.search(r"\bk(\w+)Columns\[\] = \{", line)
        if table:
            name = table.group(1)[0].lower() + table.group(1)[1:] + "Table"
            box, start = widths.get(name), 0
            continue
        match = re.search(r'CatalogText\("[^"]*"\),\s*(\d+),', line)
        if not match:
            continue
        width = int(match.group(1))
        shows = width if box is None else min(width, box - margins["TableFrame"] - start)
        start += width
        room = shows - margins[KIND_MARGINS["column title"]]
        sight = f" ({shows} px of it show until the table is scrolled)" if shows < width else ""
        notes[index] = f"column title, {width} px wide{sight}: the text may take {room} px"
    return notes


def source_texts(top, texts):
    for folder in SOURCE_FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name == "translations.h":
                continue
            text = path.read_text(encoding="utf-8")
            lines = text.splitlines()
            columns = column_notes(top, lines) if path.name == "table_columns.h" else {}
            for match in MARKER.finditer(text):
                index = text.count("\n", 0, match.start())
                roles = MARKERS[match.group(1)]
                found = dict(zip(roles, (literals(a) for a in call_arguments(text, match.end()))))
                notes = [translators_note(lines, index, "//")]
                if index in columns:
                    notes.insert(0, columns[index])
                place = f"{path.relative_to(top)}:{index + 1}"
                context = (found.get("context") or [None])[0]
                plural = (found.get("plural") or [None])[0]
                for english in found.get("english", []):
                    texts.add(english, place, context=context, plural=plural, notes=notes)


def template_texts(top, texts):
    spoken = spoken_name_context(top)
    margins = text_margins(top)
    for path in sorted((top / "resources").glob("*.dlg")):
        lines = path.read_text(encoding="utf-8").splitlines()
        base_width = None
        for index, line in enumerate(lines):
            if not line.strip() or line.startswith("#"):
                continue
            tokens = TOKEN.findall(line)
            place = f"{path.relative_to(top)}:{index + 1}"
            note = translators_note(lines, index, "#")
            if tokens[0] == "DIALOG":
                base_width = FONT_BASE_WIDTH.get((_unquote(tokens[6][1:-1]), int(tokens[5])))
                width = f", {pixels(int(tokens[3]), base_width)} px wide" if base_width else ""
                texts.add(_unquote(tokens[2][1:-1]), place, notes=[f"window title{width}", note])
                continue
            kind, text, width = tokens[0], _unquote(tokens[3][1:-1]), int(tokens[6])
            speech = [_unquote(t[1:-1]) for t in tokens[8:10]]
            what = CONTROL_KINDS.get(kind, kind)
            if kind in CONTROL_KINDS:
                size = room_note(what, pixels(width, base_width), margins) if base_width else what
                for item in text.split("|") if kind in ("combo", "sorted") else [text]:
                    texts.add(item, place, notes=[size, note])
            if speech and speech[0]:
                texts.add(
                    speech[0], place, context=spoken, notes=[f"what a screen reader says for the {what}; not shown"]
                )
            if len(speech) > 1:
                texts.add(speech[1], place, notes=[f"how a screen reader describes the {what}; not shown"])
    rc = top / "resources" / "lumora.rc"
    lines = rc.read_text(encoding="utf-8").splitlines()
    in_table = False
    for index, line in enumerate(lines):
        in_table = in_table or line.strip() == "STRINGTABLE"
        if in_table and line.strip() == "END":
            in_table = False
        if in_table:
            for english in (_unquote(q) for q in LITERAL.findall(line)):
                texts.add(english, f"{rc.relative_to(top)}:{index + 1}", notes=[translators_note(lines, index, "//")])


def desktop_texts(top, texts):
    """What msgfmt --desktop and --xml translate in the desktop files."""
    for name, where in DESKTOP_FILES.items():
        with tempfile.TemporaryDirectory() as scratch:
            pot = Path(scratch) / "texts.pot"
            language = (
                ["-L", "Desktop", "-k", "-kGenericName", "-kComment", "-kKeywords"] if name.endswith(".desktop") else []
            )
            subprocess.run(
                ["xgettext", *language, "--from-code=UTF-8", "--no-location", "-o", str(pot), str(top / name)],
                check=True,
            )
            found = {}
            if pot.exists():
                # xgettext leaves the charset for a translator to fill in.
                pot.write_text(pot.read_text(encoding="utf-8").replace("CHARSET", "UTF-8"), encoding="utf-8")
                found = compiled_template_texts(pot)
        for key in found:
            context, english = split_key(key)
            texts.add(english, name, context=context, notes=[f"in {where}"])


def escape(text):
    return text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")


def po_string(text):
    """A msgid's value as gettext writes it: one line per text line."""
    lines = text.split("\n")
    parts = [escape(line) + "\\n" for line in lines[:-1]] + ([escape(lines[-1])] if lines[-1] else [])
    if len(parts) == 1:
        return f'"{parts[0]}"'
    return '""\n' + "\n".join(f'"{p}"' for p in parts)


def entry_lines(context, english, entry):
    out = ["#. " + line for note in entry["notes"] for line in textwrap.wrap(note, 76)]
    out.append("#: " + " ".join(sorted(set(entry["places"]))))
    if context is not None:
        out.append("msgctxt " + po_string(context))
    out.append("msgid " + po_string(english))
    if entry["plural"] is None:
        out.append('msgstr ""')
    else:
        out += ["msgid_plural " + po_string(entry["plural"]), 'msgstr[0] ""', 'msgstr[1] ""']
    return out + [""]


def catalog_template(top):
    texts = Texts()
    template_texts(top, texts)
    source_texts(top, texts)
    desktop_texts(top, texts)
    out = list(HEADER)
    for context, english in sorted(texts.entries, key=lambda key: (key[1], key[0] or "")):
        if english and english not in UNTRANSLATED:
            out += entry_lines(context, english, texts.entries[(context, english)])
    return "\n".join(out)


def main(arguments):
    if len(arguments) < 2:
        sys.exit(__doc__)
    top, pot = Path(arguments[0]), Path(arguments[1])
    made = catalog_template(top)
    if "--check" in arguments[2:]:

        def texts(template):
            return [line for line in template.splitlines() if not line.startswith("#:")]

        if not pot.exists() or texts(pot.read_text(encoding="utf-8")) != texts(made):
            print(f"{pot} is not what the sources mark: run tools/i18n/extract_texts.py . {pot}", file=sys.stderr)
            return 1
        return 0
    pot.write_text(made, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
