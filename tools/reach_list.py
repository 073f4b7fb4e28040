"""Reads tools/reach_expected.txt, the list of the game's functions that
rightly never run in a headless game, for the tools that use it
(reach_report.py, name_check.py), so that they read it alike.

The list: "## reason" lines open a group; each line after one names a
function as "file<TAB>function", the function as gcov demangles it
(with simple_name's folds);
"# ..." lines are comments. A reason that begins with NO_CALLER says that no
code of the game's own calls the group's functions (tests and tools may):
name_check.py fails when a file under src/ does.
"""

NO_CALLER = "nothing in the game calls it"

# The list spells the standard string as the source does.
NAME_FOLDS = [
    ("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"),
    ("std::__cxx11::", "std::"),
]


def simple_name(name):
    """A demangled name as the list spells it."""
    for long, short in NAME_FOLDS:
        name = name.replace(long, short)
    return name


class ListError(Exception):
    """A line of the list that is neither a reason, a comment nor a name
    under a reason, or a name listed twice."""


def read(path):
    """[(line number, file, function, reason)] in the list's order."""
    entries = []
    seen = set()
    reason = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("## "):
                reason = line[3:].strip()
            elif not line.strip() or line.startswith("#"):
                continue
            elif "\t" not in line or reason is None:
                raise ListError(f"{path}:{number}: not a '## reason' line nor 'file<TAB>function' under one")
            else:
                file, function = line.split("\t", 1)
                if (file, function) in seen:
                    raise ListError(f"{path}:{number}: {function} is listed twice")
                seen.add((file, function))
                entries.append((number, file, function, reason))
    return entries


def no_caller(reason):
    """Whether a reason says that nothing in the game calls its functions."""
    return reason.startswith(NO_CALLER)
