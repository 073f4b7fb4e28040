#!/usr/bin/env python3
"""Checks on the names in the sources, cheap enough for every test run. Each
reads C++ as the compiler does: clang's own view of every translation unit
the build compiles (its Python bindings, python3-clang-14; the build's
compile_commands.json gives each unit's flags).

    name_check.py twins BUILD
        Fails when two files of one target define the same name with
        internal linkage at namespace scope (in an anonymous namespace,
        static, or a const variable): the unity build compiles a target's
        files in batches, and such a pair stops the build as soon as a batch
        holds both. What two files need is one shared helper. A source file
        that one of them includes, as a generated wrapper does, counts as
        the target's own; a type alias may be declared again when it names
        the same type. Names, not types: two overloads of one name count as
        a pair. A target compiled as one unit is left out (the compiler
        itself refuses a pair there).

    name_check.py listed LIST ROOT BUILD
        LIST names functions as "file<TAB>function" under "## reason" lines
        (tools/reach_expected.txt and its form, paths from ROOT; see
        reach_list.py), each as gcov demangles it. Reads every unit of BUILD
        that holds code under ROOT/src, and fails when
          - a listed file is gone, or no longer defines a function of the
            listed name;
          - the file defines none with the listed signature: qualifiers,
            argument types, const. A template's instance is compared with
            the template's own signature, its arguments put in (a changed
            argument type shows); a lambda with the one its function holds
            at that place (GCC counts a function's lambdas in order);
          - a function listed under a reason that says nothing in the game
            calls it (reach_list.NO_CALLER) is called or named by code under
            ROOT/src, outside the listed function itself and other functions
            listed so. A call counts by the function it reaches, whichever
            unit or library holds the caller and whichever declaration (a
            header's) it sees: by its linkage name, and for a function with
            internal linkage also by the file that defines it. A virtual
            function counts as called when the call
            names its class, or when the game makes an object whose table
            holds it (of its class, or of one derived that does not
            override it) and calls the function it overrides, or itself,
            through a table.
        A renamed or removed function, one whose arguments changed, or one
        the game has started to call must leave the list or take its new
        form or reason there.

clang_view.py reads the units, and keeps what each shows in the build folder
so that the two checks, run side by side, read each unit once.
"""
import collections
import os
import re
import subprocess
import sys

import reach_list
from clang_view import ANY, PARAMETER, cache_folder, holds_game_code, read_all, read_units, source_root


def check_twins(build):
    units = read_units(build)
    by_target = collections.defaultdict(list)
    for unit in units:
        by_target[unit.target].append(unit)
    # A target made of one unit cannot hide a pair: the compiler refuses it.
    shared = [u for group in by_target.values() if len(group) > 1 for u in group]
    src = source_root(build)
    # The game's units are read whole, as the list's check reads them, so
    # that the two checks share them; the check on the list reads them in
    # the other order, so that each starts on units the other leaves.
    game = (lambda u: holds_game_code(u, src)) if src else (lambda u: False)
    shared.sort(key=lambda u: not game(u))
    facts, faults = read_all(shared, src, game, cache_folder(build))
    for target, group in sorted(by_target.items()):
        if len(group) < 2:
            continue
        seen = collections.defaultdict(list)
        for unit in group:
            for name, file, line, alias in facts[unit.source]["internal"]:
                seen[name].append((file, line, alias))
        for name, found in sorted(seen.items()):
            found.sort()
            aliases = {alias for _, _, alias in found}
            if len(found) > 1 and (None in aliases or len(aliases) > 1):
                places = ", ".join(f"{os.path.relpath(file)}:{line}" for file, line, _ in found)
                faults.append(f"{target}: '{name}' is defined by more than one of its files "
                              f"(share one helper instead): {places}")
    return faults



# --- the list ----------------------------------------------------------------

def top_level(text, found):
    """Indexes k of text outside every bracket pair where found(k) holds."""
    depth = 0
    out = []
    for k, c in enumerate(text):
        if c in "(<[{":
            depth += 1
        elif c in ")>]}" and not (c == ">" and text[k - 1:k] == "-"):
            depth -= 1
        elif depth == 0 and found(k):
            out.append(k)
    return out


def group_end(text, start):
    """The index just past the bracket that closes the one at start."""
    depth = 0
    for k in range(start, len(text)):
        if text[k] in "(<[{":
            depth += 1
        elif text[k] in ")>]}":
            depth -= 1
            if depth == 0:
                return k + 1
    return len(text)


def group_start(text, end):
    """The index of the bracket that opens the group closing at end - 1."""
    pairs = {")": "(", ">": "<", "]": "[", "}": "{"}
    depth = 0
    for k in range(end - 1, -1, -1):
        if text[k] in pairs:
            depth += 1
        elif text[k] in pairs.values():
            depth -= 1
            if depth == 0:
                return k
    return 0


class Listed:
    """A listed function taken apart: the function (or variable) that holds
    it when it is a lambda, its own name, and the lambda's place."""

    def __init__(self, function):
        self.function = function
        at = next(iter(top_level(function, lambda k: function.startswith("::{lambda(", k))), -1)
        # A function whose return type the compiler deduces holds its
        # lambdas under "auto Name(...)".
        self.owner = re.sub(r"^auto ", "", function[:at]) if at >= 0 else function
        self.lambda_params = self.lambda_number = None
        if at >= 0:
            opening = at + len("::{lambda")
            close = group_end(function, opening)
            m = re.match(r"#(\d+)\}", function[close:])
            if m:
                self.lambda_params = tuple(split_params(function[opening + 1:close - 1]))
                self.lambda_number = int(m.group(1))
        owner = re.sub(r"\s*(const|volatile|&|&&)$", "", self.owner.rstrip())
        self.is_function = owner.endswith(")")
        head = owner[:group_start(owner, len(owner))] if self.is_function else owner
        head = re.sub(r"\[abi:\w+\]", "", head)
        while head.endswith(">") and not re.search(r"operator\s*\S*$", head):
            head = head[:group_start(head, len(head))]
        cuts = top_level(head, lambda k: head[k:k + 2] == "::" or head[k] == " ")
        name = head
        for k in reversed(cuts):
            if head[k] == " " and re.search(r"operator\s*$|\boperator\S*$", head[:k]):
                continue
            name = head[k + (2 if head[k] == ":" else 1):]
            break
        self.name = name


def split_params(text):
    cuts = top_level(text, lambda k: text[k] == ",")
    parts, start = [], 0
    for k in cuts + [len(text)]:
        part = text[start:k].strip()
        if part:
            parts.append(part)
        start = k + 1
    return parts


def loose(text):
    """A spelling with the demangler's blank before a closing '>' left out."""
    return re.sub(r"\s+>", ">", text)


def pattern_regex(spelled):
    """A regular expression matching the instances of a template's spelled
    signature: each parameter the same text wherever it stands."""
    out, seen, k = [], set(), 0
    text = loose(spelled)
    for m in re.finditer(r"\0(\d+)-(\d+)\0|\x01", text):
        out.append(re.escape(text[k:m.start()]))
        if m.group(0) == ANY:
            out.append(".+?")
        else:
            group = f"p{m.group(1)}_{m.group(2)}"
            out.append(f"(?P={group})" if group in seen else f"(?P<{group}>.+?)")
            seen.add(group)
        k = m.end()
    out.append(re.escape(text[k:]))
    return re.compile("".join(out))


def shown(spelled):
    """A spelled signature as a message shows it: each template parameter
    as T1, T2, ..."""
    names = {}
    return PARAMETER.sub(lambda m: names.setdefault(m.group(1), f"T{len(names) + 1}"), spelled).replace(ANY, "...")


def demangle(names):
    names = sorted(set(names))
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
    return dict(zip(names, out.split("\n")))


def listed_name(mangled, internal, demangled):
    """A function's name as gcov lists it: GCC gives no ABI tag to a
    function the unit keeps to itself."""
    name = reach_list.simple_name(demangled[mangled])
    return re.sub(r"\[abi:\w+\]", "", name) if internal else name


class GameCode:
    """The code under src as the game's units show it, by file."""

    def __init__(self, facts, root):
        rel = lambda f: os.path.relpath(f, root)
        functions, calls, records, fields = [], [], set(), collections.defaultdict(list)
        self.classes, self.made, self.dispatched = {}, set(), set()
        seen_places = set()
        for f in facts:
            for fn in f["functions"]:
                key = (fn["place"], fn["mangled"], fn["signatures"])
                if key not in seen_places:
                    seen_places.add(key)
                    functions.append(fn)
            calls += f["calls"]
            records.update(f["records"])
            self.classes.update(f["classes"])
            self.made |= f["made"]
            self.dispatched |= f["dispatched"]
            for file, name, lambdas in f["fields"]:
                fields[(rel(file), name)] = lambdas
        demangled = demangle([fn["mangled"] for fn in functions if fn["mangled"]] + [c[0] for c in calls])
        self.exact = collections.defaultdict(dict)     # file: {listed name: function}
        self.templates = collections.defaultdict(list)  # file: [(regex with return type, without, function)]
        self.names = collections.defaultdict(set)       # file: {function's own name}
        for fn in functions:
            file = rel(fn["file"])
            self.names[file].add(fn["name"])
            if fn["mangled"]:
                fn["listed"] = listed_name(fn["mangled"], fn["internal"], demangled)
                self.exact[file][fn["listed"]] = fn
            elif fn["signatures"]:
                whole, bare = fn["signatures"]
                fn["listed"] = shown(whole)
                self.templates[file].append((pattern_regex(whole), pattern_regex(bare), fn))
        self.records = collections.defaultdict(dict)
        for file, name, own_constructor, own_destructor in records:
            self.records[rel(file)][loose(reach_list.simple_name(name))] = (own_constructor, own_destructor)
        self.fields = fields
        # Calls by the function they reach, wherever the caller stands: one
        # with external linkage is one function in the whole game, whichever
        # declaration (a header's) the caller sees; one the unit keeps to
        # itself is told apart by the file that defines it.
        self.calls = collections.defaultdict(list)  # (defining file or None, listed name): [(file, line, caller, virtual, qualified)]
        for mangled, internal, callee_file, file, line, caller, virtual, qualified in calls:
            key = (rel(callee_file) if internal and callee_file else None, listed_name(mangled, internal, demangled))
            self.calls[key].append((rel(file) if file else "?", line, caller, virtual, qualified))

    def callers(self, file, function, internal):
        """The places that call or name a listed function of file."""
        return self.calls[(file if internal else None, function)]

    def find(self, file, owner, function_only=False):
        """The function (or, for a lambda's holder, a variable's lambdas) a
        listed name stands for in file, or None."""
        fn = self.exact[file].get(owner)
        if fn:
            return fn
        text = loose(owner)
        for whole, bare, fn in self.templates[file]:
            if whole.fullmatch(text) or bare.fullmatch(text):
                return fn
        if not function_only and (file, owner) in self.fields:
            return dict(lambdas=self.fields[(file, owner)], place=None)
        # A constructor or destructor the compiler writes: the class is
        # defined here and declares none of its own.
        m = re.fullmatch(r"(.*)::(~?)(\w+)\(\)", text)
        if m and re.sub(r"<.*", "", m.group(1).split("::")[-1]) == m.group(3):
            for name, (own_constructor, own_destructor) in self.records[file].items():
                if re.fullmatch(pattern_regex(name).pattern, m.group(1)) and \
                        not (own_destructor if m.group(2) else own_constructor):
                    return dict(lambdas=[], place=None)
        return None

    def made_with(self, virtual, quiet):
        """A class whose objects the game makes and whose table holds a
        virtual method (class, method) of the game's own, the class or one
        derived from it that does not declare the method again, with a
        place where the game calls the method, or the one it overrides,
        through a table; or None.
        What functions in quiet make or call does not count."""
        owner, method = virtual
        calls = sorted((file, line) for name, base, file, line, caller in self.dispatched
                       if name == method and caller not in quiet and self.derives(owner, base))
        if not calls:
            return None
        for made in sorted({made for made, maker in self.made if maker not in quiet}):
            path, c = [], made
            # Up from the class made to the method's class, each step a base.
            while c != owner:
                bases = [b for b in self.classes.get(c, ([], set()))[0] if self.derives(b, owner)]
                if not bases or c in path:
                    break
                path.append(c)
                c = bases[0]
            if c == owner and not any(method in self.classes[p][1] for p in path):
                return made, calls[0]
        return None

    def derives(self, c, owner, seen=()):
        if c == owner:
            return True
        return c not in seen and any(self.derives(b, owner, seen + (c,)) for b in self.classes.get(c, ([],))[0])

    def defined_as(self, file, name):
        """What file defines under a function's own name, for a message."""
        found = [fn["listed"] for fn in self.exact[file].values() if fn["name"] == name]
        found += [fn["listed"] for _, _, fn in self.templates[file] if fn["name"] == name]
        return sorted(set(found))


def check_listed(listing, root, build):
    try:
        entries = reach_list.read(listing)
    except reach_list.ListError as e:
        return [str(e)]
    root = os.path.abspath(root)
    src = os.path.join(root, "src", "")
    units = [u for u in read_units(build) if holds_game_code(u, src)]
    units.sort(key=lambda u: u.source, reverse=True)
    facts, faults = read_all(units, src, lambda u: True, cache_folder(build))
    code = GameCode([f["game"] for f in facts.values()], root)

    uncalled = {}  # line number: the function its line names, for those nothing in the game calls
    for number, file, function, reason in entries:
        where = f"{listing}:{number}"
        if not os.path.isfile(os.path.join(root, file)):
            faults.append(f"{where}: {file} is gone")
            continue
        listed = Listed(function)
        fn = code.find(file, listed.owner)
        if fn is None and listed.name not in code.names[file]:
            faults.append(f"{where}: {file} has no function {listed.name} any more ({function})")
            continue
        if fn is None:
            defined = "; ".join(code.defined_as(file, listed.name)) or "no definition found"
            whole = f" ({function})" if function != listed.owner else ""
            faults.append(f"{where}: {file} has no {listed.owner} with the listed arguments{whole}; "
                          f"the code defines: {defined}")
            continue
        if listed.lambda_number is not None:
            lambdas = fn["lambdas"]
            if len(lambdas) < listed.lambda_number or \
                    tuple(map(loose, lambdas[listed.lambda_number - 1])) != tuple(map(loose, listed.lambda_params)):
                held = "; ".join(f"#{k}({', '.join(p)})" for k, p in enumerate(lambdas, 1)) or "none"
                faults.append(f"{where}: {file}'s {listed.owner} holds no lambda #{listed.lambda_number}"
                              f"({', '.join(listed.lambda_params)}) ({function}); its lambdas: {held}")
            continue
        if reach_list.no_caller(reason):
            uncalled[number] = fn

    # The callers of what nothing in the game should call: calls from those
    # functions themselves do not count.
    quiet = {fn["place"] for fn in uncalled.values() if fn.get("place")}
    for number, file, function, reason in entries:
        fn = uncalled.get(number)
        if fn is None:
            continue
        callers = sorted({(f, line) for f, line, caller, virtual, qualified in code.callers(file, function, fn.get("internal"))
                          if caller not in quiet and (qualified or not virtual)})
        made = code.made_with(fn["virtual"], quiet) if fn.get("virtual") else None
        if callers:
            places = ", ".join(f"{f}:{line}" for f, line in callers)
            faults.append(f"{listing}:{number}: {file} {function} is listed as \"{reach_list.NO_CALLER}\", "
                          f"but the game calls it: {places}")
        elif made:
            (made, (at, line)) = made
            faults.append(f"{listing}:{number}: {file} {function} is listed as \"{reach_list.NO_CALLER}\", "
                          f"but the game makes {made.split('@')[-1]}, whose table holds it, and calls "
                          f"{fn['virtual'][1]} through a table ({os.path.relpath(at, root)}:{line})")
    return faults


def main(argv):
    if len(argv) == 3 and argv[1] == "twins":
        faults = check_twins(argv[2])
    elif len(argv) == 5 and argv[1] == "listed":
        faults = check_listed(argv[2], argv[3], argv[4])
    else:
        sys.exit(__doc__)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))