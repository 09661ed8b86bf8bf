#!/usr/bin/env python3
"""The program's own texts, for the catalogs: what the sources mark with
Translate, TranslateFilled or CatalogText, the dialog templates' texts, the
Windows string table, and the desktop entry's and the AppStream metadata's
texts (read by xgettext, as msgfmt translates those files). Writes the
catalog template (.pot); with --check, compares its texts with the one in
the tree instead (where each text is written may move without the template
being written again).
Usage: extract_texts.py SOURCE_DIR POT [--check]"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from po_files import _unquote, read_po  # noqa: E402

SOURCE_FOLDERS = ("app", "lan", "drives", "devices", "webui", "protocol", "platform", "ui", "tools/cli")
MARKERS = re.compile(r"\b(Translate|TranslateFilled|CatalogText)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# The product's and its makers' names are the same in every language.
UNTRANSLATED = {"Varnel Lumora Utility", "The Varnel Lumora Utility developers"}
DESKTOP_FILES = ("resources/net.varnel.LumoraUtility.desktop", "resources/net.varnel.LumoraUtility.metainfo.xml")


def first_argument(text, start):
    """The source of the call's first argument, from just after its '('."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c == '"':
            i = LITERAL.match(text, i).end()
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return text[start:i]
            depth -= 1
        elif c == "," and depth == 0:
            return text[start:i]
        i += 1
    return text[start:]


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


def source_texts(top):
    found = {}
    for folder in SOURCE_FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name == "translations.h":
                continue
            text = path.read_text(encoding="utf-8")
            for match in MARKERS.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                for english in literals(first_argument(text, match.end())):
                    found.setdefault(english, []).append(f"{path.relative_to(top)}:{line}")
    return found


def template_texts(top):
    found = {}
    for path in sorted((top / "resources").glob("*.dlg")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            quoted = [_unquote(q) for q in LITERAL.findall(line)]
            kind = line.split()[0]
            if kind == "DIALOG":
                texts = quoted[:1]  # the title; the last is the font's face
            elif kind in ("combo", "sorted"):
                texts = (quoted[0].split("|") if quoted and quoted[0] else []) + quoted[1:]
            else:
                texts = quoted
            for english in texts:
                found.setdefault(english, []).append(f"{path.relative_to(top)}:{number}")
    rc = top / "resources" / "lumora.rc"
    in_table = False
    for number, line in enumerate(rc.read_text(encoding="utf-8").splitlines(), 1):
        in_table = in_table or line.strip() == "STRINGTABLE"
        if in_table and line.strip() == "END":
            in_table = False
        if in_table:
            for english in (_unquote(q) for q in LITERAL.findall(line)):
                found.setdefault(english, []).append(f"{rc.relative_to(top)}:{number}")
    return found


def desktop_texts(top):
    """What msgfmt --desktop and --xml translate in the desktop files."""
    found = {}
    for name in DESKTOP_FILES:
        with tempfile.TemporaryDirectory() as scratch:
            pot = Path(scratch) / "texts.pot"
            language = (
                ["-L", "Desktop", "-k", "-kGenericName", "-kComment", "-kKeywords"] if name.endswith(".desktop") else []
            )
            subprocess.run(
                ["xgettext", *language, "--omit-header", "--no-location", "-o", str(pot), str(top / name)], check=True
            )
            entries = read_po(pot) if pot.exists() else []
        for entry in entries:
            found.setdefault(entry["msgid"], []).append(name)
    return found


def escape(text):
    return text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")


def po_string(text):
    """A msgid's value as gettext writes it: one line per text line."""
    lines = text.split("\n")
    parts = [escape(line) + "\\n" for line in lines[:-1]] + ([escape(lines[-1])] if lines[-1] else [])
    if len(parts) == 1:
        return f'"{parts[0]}"'
    return '""\n' + "\n".join(f'"{p}"' for p in parts)


def catalog_template(top):
    texts = template_texts(top)
    for more in (source_texts(top), desktop_texts(top)):
        for english, places in more.items():
            texts.setdefault(english, []).extend(places)
    out = [
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: varnel-lumora\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for english in sorted(t for t in texts if t and t not in UNTRANSLATED):
        out.append("#: " + " ".join(sorted(set(texts[english]))))
        out.append("msgid " + po_string(english))
        out.append('msgstr ""')
        out.append("")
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
