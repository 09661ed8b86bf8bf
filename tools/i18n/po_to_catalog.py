#!/usr/bin/env python3
"""Compiles the gettext catalogs into the program: a C++ source with, per
language, one sorted table of texts, one of plural texts and the choice of
a plural form, for platform/translations.cpp to search. The function that
lists them is BuiltInCatalogs unless --function names another (the tests'
own catalogs beside the program's).
Usage: po_to_catalog.py OUTPUT.cpp [--function NAME] LANGUAGE.po..."""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from po_files import plural_rule, plural_translations, translations  # noqa: E402

# What a Plural-Forms expression may hold: it is C and goes into the
# program as it stands, so nothing but n, numbers and C's operators.
PLURAL_EXPRESSION = re.compile(r"[n0-9\s()?:%<>=!&|+*/-]+")


def literal(text):
    """A C++ string literal of `text` in UTF-8; octal escapes, which cannot
    swallow the characters after them as hexadecimal ones can."""
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in '"\\':
            out.append("\\" + c)
        elif byte < 0x20 or byte == 0x7F:
            out.append(f"\\{byte:03o}")
        else:
            out.append(c)
    return '"' + "".join(out).encode("latin-1").decode("utf-8") + '"'


def by_bytes(items):
    return sorted(items, key=lambda item: item[0].encode("utf-8"))


def plural_function(name, po):
    count, expression = plural_rule(po)
    if not PLURAL_EXPRESSION.fullmatch(expression):
        sys.exit(f"{po}: the plural expression {expression!r} is not one this compiler writes into the program")
    return count, [
        f"size_t {name}([[maybe_unused]] unsigned long n)",
        "{",
        f"    return static_cast<size_t>({expression});",
        "}",
    ]


def language_part(po):
    """The C++ of one catalog and the name of its Catalog."""
    language = Path(po).stem
    prefix = f"k{language.capitalize().replace('_', '')}"
    entries = by_bytes(translations(po).items())
    plurals = by_bytes(plural_translations(po).items())
    _, choose = plural_function(f"{prefix[1:]}PluralForm", po)
    lines = [f"const CatalogEntry {prefix}Entries[] = {{"]
    lines += [f"    {{{literal(english)}, {literal(translated)}}}," for english, translated in entries]
    # An array needs an element; a catalog with none counts none.
    if not entries:
        lines.append('    {"", ""},')
    lines.append("};")
    for index, (_, forms) in enumerate(plurals):
        lines.append(f"const char* const {prefix}Forms{index}[] = {{{', '.join(literal(f) for f in forms)}}};")
    lines.append(f"const CatalogPlural {prefix}Plurals[] = {{")
    lines += [
        f"    {{{literal(english)}, {prefix}Forms{index}, {len(forms)}}},"
        for index, (english, forms) in enumerate(plurals)
    ]
    if not plurals:
        lines.append('    {"", nullptr, 0},')
    lines.append("};")
    lines += choose
    lines += [
        f"const Catalog {prefix}{{{literal(language)}, {prefix}Entries, {len(entries)},"
        f" {prefix}Plurals, {len(plurals)}, {prefix[1:]}PluralForm}};",
        "",
    ]
    return lines, f"&{prefix}"


def main(output, po_files, function="BuiltInCatalogs"):
    lines = [
        '#include "platform/translations.h"',
        "",
        f"const std::vector<const Catalog*>& {function}();",
        "",
        "namespace {",
        "",
    ]
    names = []
    for po in sorted(po_files):
        part, name = language_part(po)
        lines += part
        names.append(name)
    lines += [
        "} // namespace",
        "",
        f"const std::vector<const Catalog*>& {function}()",
        "{",
        f"    static const std::vector<const Catalog*> catalogs{{{', '.join(names)}}};",
        "    return catalogs;",
        "}",
        "",
    ]
    Path(output).write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    arguments = sys.argv[2:]
    if arguments[:1] == ["--function"]:
        main(sys.argv[1], arguments[2:], arguments[1])
    else:
        main(sys.argv[1], arguments)
