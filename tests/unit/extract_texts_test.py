#!/usr/bin/env python3
"""The template's extractor on a small tree of its own: a counting text
becomes a msgid/msgid_plural entry, a context its msgctxt, a spoken name
the spoken-name context apart from the same words on screen, and every
entry carries its translator's notes: a template control's kind, its width
in pixels at 96 dpi as the dialog's font makes it and the room a text has
inside it, a column's width and the room in what shows of it, and the
"Translators:" comment just above the text (and no comment farther up). The
rooms are those the fit tests measure with: the tree's own margins, so a
margin the tests change without the template following fails here. The
template it writes is one msgfmt compiles."""

import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "tools" / "i18n"))
import extract_texts  # noqa: E402
import po_files  # noqa: E402

FILES = {
    "app/dialog_template.h": 'constexpr const char* kSpokenNameContext = "spoken name";\n',
    "app/counts.cpp": """// Translators: not this one: a line of code stands between.
int unused;
// The developer's own note, then the translators':
// Translators: {1} is how many files,
// counted.
std::string a = TranslatePluralFilled("{1} file", "{1} files", n, {std::to_string(n)});
std::string b = TranslateAs("menu", "Open");
// A note for the next engineer, not for translators.
const char* c = CatalogText("Open");
""",
    "app/table_columns.h": """constexpr TableColumn<DeviceField> kDeviceColumns[] = {
    {CatalogText("Name"), 300, DeviceField::kName},
    {CatalogText("IP"), 100, DeviceField::kIp},
};
constexpr TableColumn<VolumeField> kVolumeColumns[] = {
    // Translators: the drive letter a volume is connected to.
    {CatalogText("Location"), 100, VolumeField::kLocation},
};
""",
    "resources/small.dlg": """# A window in Arial 9 (7 px average width) and one control in each kind.
DIALOG 100 "Small" 201 59 9 "Arial"
# Translators: searches again.
button   1002 refreshButton      "Refresh"                  229   49   45   14
table    1000 deviceTable        ""                           8   13  216   68  "Open" "Lists the devices"
sorted   1015 dhcpChoice         "Disable|Enable"           213  107   59   49
group    -1   -                  "LAN"                        3   93  200   67
label    -1   -                  "Netmask :"                 13  127   32    8
""",
    "resources/lumora.rc": 'STRINGTABLE\nBEGIN\n    // Translators: a menu item.\n    101 "About..."\nEND\n',
    "resources/net.varnel.LumoraUtility.desktop": "[Desktop Entry]\nType=Application\nName=Small\nComment=Finds\n",
    "resources/net.varnel.LumoraUtility.metainfo.xml": """<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>net.varnel.LumoraUtility</id>
  <summary>Finds devices</summary>
</component>
""",
}


class ExtractTextsTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="lumora-extract-")
        self.addCleanup(folder.cleanup)
        self.top = Path(folder.name)
        margins = (TOP / extract_texts.TEXT_ROOM).read_text(encoding="utf-8")
        for name, text in {**FILES, extract_texts.TEXT_ROOM: margins}.items():
            (self.top / name).parent.mkdir(parents=True, exist_ok=True)
            (self.top / name).write_text(text, encoding="utf-8")
        self.texts = extract_texts.Texts()
        extract_texts.template_texts(self.top, self.texts)
        extract_texts.source_texts(self.top, self.texts)

    def notes(self, english, context=None):
        return self.texts.entries[(context, english)]["notes"]

    def test_each_text_says_where_it_stands(self):
        cases = [
            ("{1} file", None, ["{1} is how many files, counted."]),
            ("Open", "menu", []),
            ("Open", None, []),
            ("Open", "spoken name", ["what a screen reader says for the table; not shown"]),
            ("Lists the devices", None, ["how a screen reader describes the table; not shown"]),
            ("Small", None, ["window title, 352 px wide"]),
            ("About...", None, ["a menu item."]),
        ]
        for english, context, notes in cases:
            with self.subTest(english=english, context=context):
                self.assertEqual(self.notes(english, context), notes)
        self.assertEqual(self.texts.entries[(None, "{1} file")]["plural"], "{1} files")

    def test_each_template_text_and_column_title_says_the_room_it_may_fill(self):
        # The rooms the fit tests measure, in the edition that leaves less:
        # a button 8 px narrower (Win32's frame and focus rectangle), a
        # list 25 px (Qt's arrow), a group title 16, a column title 12.
        cases = [
            # 45 and 59 dialog units of a 7-px font: 78.75 and 103.25 px.
            ("Refresh", ["button, 79 px wide: the text may take 71 px", "searches again."]),
            ("Disable", ["drop-down list item, 103 px wide: the text may take 78 px"]),
            ("Enable", ["drop-down list item, 103 px wide: the text may take 78 px"]),
            ("LAN", ["group box title, 350 px wide: the text may take 334 px"]),
            ("Netmask :", ["label, 56 px wide: the text may take 56 px"]),
            # The volume table is not in this tree's templates: all of the
            # column shows.
            (
                "Location",
                ["column title, 100 px wide: the text may take 88 px", "the drive letter a volume is connected to."],
            ),
            ("Name", ["column title, 300 px wide: the text may take 288 px"]),
            # The device table is 378 px wide, 376 within its frame: 76 px
            # of the column from 300 on show.
            (
                "IP",
                ["column title, 100 px wide (76 px of it show until the table is scrolled): the text may take 64 px"],
            ),
        ]
        for english, notes in cases:
            with self.subTest(english=english):
                self.assertEqual(self.notes(english), notes)

    def test_the_template_is_one_msgfmt_compiles_with_its_plurals_and_contexts(self):
        pot = self.top / "small.pot"
        self.assertEqual(extract_texts.main([str(self.top), str(pot)]), 0)
        self.assertEqual(
            po_files.template_texts(pot),
            {
                "{1} file": ("{1} file", "{1} files"),
                "menu\x04Open": "Open",
                "spoken name\x04Open": "Open",
                **{english: english for english in ("Open", "Lists the devices", "Location", "Refresh", "Disable")},
                **{english: english for english in ("Enable", "Small", "About...", "Finds", "Finds devices")},
                **{english: english for english in ("LAN", "Netmask :", "Name", "IP")},
            },
        )
        self.assertIn("#. in the desktop entry (menus and launchers)\n#: resources/net.varnel", pot.read_text("utf-8"))


if __name__ == "__main__":
    unittest.main()
