"""Reading gettext catalogs and the program's texts: what the build compiles
into the program and what the catalog check compares. A catalog is read as
msgfmt compiles it (its --check first), through Python's own reader of the
compiled catalog, so that what counts as a finished entry, an escape or a
context is gettext's own answer. A text with a context is keyed as gettext
keys it: the context, CONTEXT_GLUE, then the English."""

import gettext
import re
import subprocess
import tempfile
from pathlib import Path

_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
CONTEXT_GLUE = "\x04"
ENGLISH_PLURALS = "nplurals=2; plural=(n != 1);"


def _unquote(literal):
    """The text of one quoted C-style string literal (without its quotes)."""
    out, i = [], 0
    while i < len(literal):
        c = literal[i]
        if c == "\\" and i + 1 < len(literal):
            nxt = literal[i + 1]
            if nxt in _ESCAPES:
                out.append(_ESCAPES[nxt])
                i += 2
                continue
            if nxt in "uU":
                width = 4 if nxt == "u" else 8
                out.append(chr(int(literal[i + 2 : i + 2 + width], 16)))
                i += 2 + width
                continue
            if nxt in "01234567":
                digits = re.match(r"[0-7]{1,3}", literal[i + 1 :]).group(0)
                out.append(chr(int(digits, 8)))
                i += 1 + len(digits)
                continue
        out.append(c)
        i += 1
    return "".join(out)


class CatalogError(Exception):
    """msgfmt refused a catalog; the message is its own."""


def _compile(po_text_or_path, *, template=False):
    """The catalog as Python's gettext reads it once msgfmt has compiled it.
    A template has no translations: msgen gives each entry its English, so
    that every entry is compiled and read."""
    with tempfile.TemporaryDirectory(prefix="lumora-po-") as scratch:
        mo = Path(scratch) / "catalog.mo"
        source = str(po_text_or_path)
        if template:
            english = subprocess.run(["msgen", "--force-po", "-o", "-", source], capture_output=True, text=True)
            if english.returncode != 0:
                raise CatalogError(english.stderr.strip())
            source, stdin = "-", english.stdout
        else:
            stdin = None
        made = subprocess.run(["msgfmt", "--check", "-o", str(mo), source], input=stdin, capture_output=True, text=True)
        if made.returncode != 0:
            raise CatalogError(made.stderr.strip())
        with mo.open("rb") as compiled:
            return gettext.GNUTranslations(compiled)


def _entries(catalog):
    """({key: text}, {key: [forms]}) of a compiled catalog, without its header."""
    singular, plural = {}, {}
    for key, text in catalog._catalog.items():  # gettext offers no other way to list them
        if isinstance(key, tuple):
            plural.setdefault(key[0], {})[key[1]] = text
        elif key:
            singular[key] = text
    return singular, {key: [forms[i] for i in sorted(forms)] for key, forms in plural.items()}


def translations(path):
    """{key: translated} of a catalog's finished singular entries (msgfmt
    leaves out fuzzy, untranslated and obsolete ones)."""
    return _entries(_compile(path))[0]


def plural_translations(path):
    """{key of the singular English: [form 0, form 1, …]} of a catalog."""
    return _entries(_compile(path))[1]


def plural_rule(path):
    """(nplurals, C expression of n) from the catalog's Plural-Forms header;
    English's when the header has none, as gettext assumes."""
    header = _compile(path).info().get("plural-forms", ENGLISH_PLURALS)
    match = re.fullmatch(r"\s*nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*(.+?)\s*;?\s*", header)
    if not match:
        raise CatalogError(f"{path}: a Plural-Forms header msgfmt accepts but this reader cannot: {header}")
    return int(match.group(1)), match.group(2)


def template_texts(path):
    """{key: English} of a template (.pot or xgettext's output), a plural
    entry as (singular, plural)."""
    singular, plural = _entries(_compile(path, template=True))
    return {**singular, **{key: (forms[0], forms[1]) for key, forms in plural.items()}}


def fuzzy_keys(path):
    """The keys of a catalog's fuzzy entries, which msgfmt leaves out."""
    only = subprocess.run(["msgattrib", "--only-fuzzy", "--clear-fuzzy", str(path)], capture_output=True, text=True)
    if only.returncode != 0:
        raise CatalogError(only.stderr.strip())
    if "msgid" not in only.stdout:
        return set()
    english = subprocess.run(["msgen", "--force-po", "-o", "-", "-"], input=only.stdout, capture_output=True, text=True)
    with tempfile.NamedTemporaryFile("w", suffix=".po", encoding="utf-8") as po:
        po.write(english.stdout)
        po.flush()
        return set(translations(po.name)) | set(plural_translations(po.name))


def key_of(english, context=None):
    return english if context is None else context + CONTEXT_GLUE + english


def split_key(key):
    """(context or None, English) of a key."""
    context, glue, english = key.rpartition(CONTEXT_GLUE)
    return (context, english) if glue else (None, key)


def places(text):
    """The places {1}, {2}, … a text has, as a sorted list."""
    return sorted(re.findall(r"\{[0-9]{1,2}\}", text))
