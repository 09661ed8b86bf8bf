#!/usr/bin/env python3
"""The include rules of layers_test.py, on a small tree of their own: each
system's folder under platform/ includes only its own and what it builds on,
a file named for a system may include that system's folder wherever it lives,
a front-end includes only the folder of its own system, and the companion
reaches no header of the window's kernel, not even through a part's header.

    layer_rules_test.py"""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import layers_test  # noqa: E402


class IncludeRulesTest(unittest.TestCase):
    def faults(self, file, included):
        with tempfile.TemporaryDirectory() as scratch:
            source = pathlib.Path(scratch)
            path = source / file
            path.parent.mkdir(parents=True)
            path.write_text(f'#include "{included}"\n', encoding="utf-8")
            return layers_test.include_faults(source)

    def test_a_systems_folder_and_a_file_named_for_a_system(self):
        cases = [
            ("platform/linux/mount_linux_helper.cpp", "platform/posix/receive_pair.h", True),
            ("platform/linux/mounts.cpp", "platform/win32/wide_text.h", False),
            ("platform/posix/socket_layer_posix.cpp", "platform/linux/module_path.h", False),
            ("platform/win32/registry.cpp", "platform/posix/receive_pair.h", False),
            ("platform/translations.cpp", "platform/linux/module_path.h", False),
            ("protocol/discovery.cpp", "platform/linux/module_path.h", False),
            ("drives/drive_restore_linux.cpp", "platform/linux/module_path.h", True),
            ("drives/drive_restore_linux.cpp", "platform/win32/wide_text.h", False),
            ("ui/qt/qt_main_window.cpp", "platform/linux/module_path.h", True),
            ("ui/qt/qt_main_window.cpp", "platform/win32/wide_text.h", False),
            ("ui/win32/win32_main_window.cpp", "platform/win32/wide_text.h", True),
            ("tools/cli/cli_commands.cpp", "tools/devsim/device_state.h", False),
            ("tools/devsim/device_state.cpp", "protocol/datagrams.h", False),
            ("tools/cli/cli_commands.cpp", "app/main_view.h", False),
            ("tools/cli/cli_commands.cpp", "lan/address_checks.h", True),
        ]
        for file, included, allowed in cases:
            with self.subTest(file=file, included=included):
                expected = [] if allowed else [f"{file} includes {included}"]
                self.assertEqual(self.faults(file, included), expected)

    def test_the_companion_through_the_headers_it_includes(self):
        with tempfile.TemporaryDirectory() as scratch:
            source = pathlib.Path(scratch)
            files = {
                "tools/cli/cli_commands.cpp": '#include "lan/address_checks.h"\n#include "lan/admin_login.h"\n',
                "lan/address_checks.h": '#include "protocol/endpoints.h"\n#include "lan/checks_box.h"\n',
                "lan/checks_box.h": '#include "app/dialog_services.h"\n',
                "lan/admin_login.h": '#include "protocol/endpoints.h"\n',
                "protocol/endpoints.h": "",
                "app/dialog_services.h": "",
            }
            for name, text in files.items():
                (source / name).parent.mkdir(parents=True, exist_ok=True)
                (source / name).write_text(text, encoding="utf-8")
            self.assertEqual(
                layers_test.companion_faults(source),
                ["tools/cli/cli_commands.cpp includes app/dialog_services.h through lan/checks_box.h"],
            )


if __name__ == "__main__":
    unittest.main()
