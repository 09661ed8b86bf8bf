"""The languages the program speaks, as its catalogs list them, and a
fingerprint of the window's translated texts to tell one language from
another on screen."""

from pathlib import Path

LINGUAS = Path(__file__).resolve().parents[2] / "resources" / "po" / "LINGUAS"

# Places in the window, in dialog units of its template (1.5 pixels each way
# at 96 dpi, the same in both editions), that hold only translated texts in
# the same state in every language: Refresh and Configuration, the labels of
# the address fields, "Receive DHCP :", About and Exit.
TEXT_PLACES = (
    (229, 49, 45, 33),
    (13, 105, 40, 48),
    (162, 109, 51, 8),
    (4, 246, 45, 15),
    (234, 246, 43, 15),
)


def catalog_languages():
    """The codes of resources/po/LINGUAS, in its order."""
    codes = []
    for line in LINGUAS.read_text().splitlines():
        code = line.split("#", 1)[0].strip()
        if code:
            codes.append(code)
    return codes


def text_fingerprint(pixels, window, scale=(1.0, 1.0)):
    """The pixels of the window's translated texts, or None when any of them
    cannot be read."""
    shot = []
    for x, y, width, height in TEXT_PLACES:
        rect = tuple(round(value * 1.5 * factor) for value, factor in zip((x, y, width, height), scale * 2))
        rows = pixels.pixels(window, rect)
        if rows is None:
            return None
        shot.append(b"".join(rows))
    return tuple(shot)


def same_texts(fingerprints):
    """The pairs of languages whose windows showed the same texts."""
    seen = {}
    clashes = []
    for language, fingerprint in fingerprints.items():
        if fingerprint in seen:
            clashes.append((seen[fingerprint], language))
        else:
            seen[fingerprint] = language
    return clashes


def check_windows(test, fingerprints, shots):
    """What both editions' language tests end with: every window's texts
    were read and no two windows showed the same, and every screenshot in
    `shots` is there."""
    test.assertNotIn(None, fingerprints.values(), "a window's texts could not be read")
    test.assertEqual(same_texts(fingerprints), [], "windows that showed the same texts")
    for shot in shots:
        test.assertTrue(shot.exists(), shot)
        test.assertGreater(shot.stat().st_size, 1000, shot)
