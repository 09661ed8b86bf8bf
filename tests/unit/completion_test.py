#!/usr/bin/env python3
"""The shell completions of lumora-cli offer what its --help lists: every
command, each subcommand, each command's options; bash's is run as bash runs
it, zsh's offers the same lists as bash's, in the same order.

    completion_test.py LUMORA_CLI BASH_COMPLETION ZSH_COMPLETION
"""

import re
import subprocess
import sys

GLOBAL = ["--help", "--version", "-V", "--trace"]


def entries(cli):
    """[(command words, options)] from the usage's Commands part."""
    usage = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    commands = usage.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    found = []
    for line in commands.splitlines():
        if not re.match(r"^  [a-z]", line):
            continue
        synopsis = re.split(r"\s{2,}", line.strip())[0].split()
        path = []
        for word in synopsis:
            if not re.fullmatch(r"[a-z][a-z-]*", word):
                break
            path.append(word)
        options = re.findall(r"--[a-z-]+", " ".join(synopsis))
        found.append((path, options))
    return found


def expected(found):
    """{typed words after the program: the words offered next}."""
    offers = {(): sorted({path[0] for path, _ in found} | set(GLOBAL))}
    for first in {path[0] for path, _ in found}:
        subs = [path[1] for path, _ in found if path[0] == first and len(path) > 1]
        bare = [options for path, options in found if path == [first]]
        if subs:
            offers[(first,)] = sorted(set(subs) | set(bare[0] + ["--help"] if bare else []))
            for path, options in found:
                if path[0] == first and len(path) > 1:
                    offers[(first, path[1])] = sorted(set(options) | {"--help"})
        else:
            offers[(first,)] = sorted(set(bare[0]) | {"--help"})
    return offers


def bash_offers(script, typed):
    words = " ".join(["lumora-cli", *typed, "''"])
    program = (
        f"source {script}; COMP_WORDS=({words}); COMP_CWORD={len(typed) + 1}; _lumora_cli; "
        'printf "%s\\n" "${COMPREPLY[@]}"'
    )
    out = subprocess.run(["bash", "-c", program], capture_output=True, text=True, check=True).stdout
    return sorted(w for w in out.splitlines() if w)


def word_lists(text, pattern):
    """The non-empty word lists a script offers, in the order it has them."""
    return [match.split() for match in re.findall(pattern, text) if match.split()]


def main():
    cli, bash_script, zsh_script = sys.argv[1:4]
    failures = []
    for typed, offered in sorted(expected(entries(cli)).items()):
        got = bash_offers(bash_script, list(typed))
        if got != offered:
            failures.append(f"bash after {' '.join(typed) or '(nothing)'}: {got}, not {offered}")
        # After --trace, the same commands, without --trace again.
        if not typed:
            traced = bash_offers(bash_script, ["--trace"])
            if traced != sorted(set(offered) - {"--trace"}):
                failures.append(f"bash after --trace: {traced}")
    bash_lists = word_lists(open(bash_script).read(), r'words="([^"]*)"')
    zsh_lists = word_lists(open(zsh_script).read(), r"offered=\(([^)]*)\)")
    if bash_lists != zsh_lists:
        failures.append(f"zsh offers {zsh_lists}, bash {bash_lists}")
    for failure in failures:
        print("FAIL", failure)
    print(f"completion: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
