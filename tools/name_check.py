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
            listed so. A virtual function counts as called when the call
            names its class, or when the game makes an object whose table
            holds it (of its class, or of one derived that does not
            override it) and calls the function it overrides, or itself,
            through a table.
        A renamed or removed function, one whose arguments changed, or one
        the game has started to call must leave the list or take its new
        form or reason there.

What each unit shows is kept in BUILD/name_check_cache (one file per unit,
read again only when the unit's command or a file it reads changed), so the
two checks, run side by side, read each unit once.
"""
import collections
import fcntl
import hashlib
import json
import multiprocessing
import os
import pickle
import re
import shlex
import subprocess
import sys

import reach_list

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
with open(__file__, "rb") as _self:
    # What a unit shows is kept only for the code that read it.
    READER = hashlib.sha1(_self.read()).hexdigest()


def load_clang():
    try:
        import clang.cindex as cindex
    except ImportError:
        # Debian's bindings live with the system's Python; another Python
        # (a pyenv one) finds them there.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import clang.cindex as cindex
        except ImportError:
            sys.exit("name_check: clang's Python bindings are missing (python3-clang-14; tools/setup.sh installs them)")
    return cindex


ci = load_clang()
K = ci.CursorKind
T = ci.TypeKind
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION, K.FUNCTION_TEMPLATE}
RECORDS = {K.STRUCT_DECL, K.CLASS_DECL, K.UNION_DECL, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
TEMPLATES = {K.FUNCTION_TEMPLATE, K.CLASS_TEMPLATE, K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
# What makes an object of the class its first template argument names.
MAKERS = {"make_shared", "allocate_shared", "make_unique"}
TEMPLATE_PARAMETERS = {K.TEMPLATE_TYPE_PARAMETER, K.TEMPLATE_NON_TYPE_PARAMETER, K.TEMPLATE_TEMPLATE_PARAMETER}


# --- The build's units -------------------------------------------------------

class Unit:
    """One entry of compile_commands.json: its target, its source file, the
    flags clang reads it with, and the source files it is made of."""

    def __init__(self, target, directory, source, args, command):
        self.target, self.directory, self.source, self.args = target, directory, source, args
        self.command = command
        self.unsaved = []
        self.members = []


def included_sources(source):
    """The source files (not headers) that a source file includes, as a
    unity batch or a generated wrapper includes the files it builds."""
    with open(source, encoding="latin-1") as f:
        found = re.findall(r'^[ \t]*#[ \t]*include\s+"([^"]+)"', f.read(), re.M)
    return [os.path.normpath(os.path.join(os.path.dirname(source), name))
            for name in found if name.endswith(SOURCE_SUFFIXES)]


def clang_arguments(unit, argv):
    """The compiler's arguments as clang's parser takes them: no compiler,
    output or source file; a precompiled header GCC made is read as the
    header it was made from."""
    args, k = [], 1
    while k < len(argv):
        a = argv[k]
        if a in ("-o", "-MF", "-MT", "-MQ"):
            k += 2
            continue
        if a in ("-c", "-Winvalid-pch") or os.path.normpath(os.path.join(unit.directory, a)) == unit.source:
            k += 1
            continue
        if a == "-include" and k + 1 < len(argv):
            header = os.path.join(unit.directory, argv[k + 1])
            if os.path.exists(header + ".gch"):
                # clang would take GCC's .gch beside it for its own.
                with open(header, encoding="latin-1") as f:
                    unit.unsaved.append((header + ".clang", f.read()))
                args += ["-include", header + ".clang"]
                k += 2
                continue
        args.append(a)
        k += 1
    return args


def read_units(build):
    """The units of a build folder (or of a compile_commands.json)."""
    path = build if build.endswith(".json") else os.path.join(build, "compile_commands.json")
    with open(path, encoding="utf-8") as f:
        commands = json.load(f)
    units = []
    for entry in commands:
        directory = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(path)), entry["directory"]))
        source = os.path.normpath(os.path.join(directory, entry["file"]))
        argv = entry.get("arguments") or shlex.split(entry.get("command", ""))
        output = entry.get("output") or (argv[argv.index("-o") + 1] if "-o" in argv else "")
        m = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        if not m or not source.endswith(SOURCE_SUFFIXES) or "c++-header" in argv:
            continue
        unit = Unit(m.group(1), directory, source, [], json.dumps(argv))
        unit.args = clang_arguments(unit, argv)
        pending = [source]
        while pending:
            file = pending.pop(0)
            if "/Unity/unity_" not in file:
                unit.members.append(file)
            pending += included_sources(file)
        units.append(unit)
    return units


# --- Spelling types as the demangler does --------------------------------------

BUILTIN = {
    T.VOID: "void", T.BOOL: "bool", T.CHAR_S: "char", T.CHAR_U: "char", T.SCHAR: "signed char",
    T.UCHAR: "unsigned char", T.SHORT: "short", T.USHORT: "unsigned short", T.INT: "int", T.UINT: "unsigned int",
    T.LONG: "long", T.ULONG: "unsigned long", T.LONGLONG: "long long", T.ULONGLONG: "unsigned long long",
    T.FLOAT: "float", T.DOUBLE: "double", T.LONGDOUBLE: "long double", T.WCHAR: "wchar_t",
    T.CHAR16: "char16_t", T.CHAR32: "char32_t", T.NULLPTR: "decltype(nullptr)", T.INT128: "__int128",
    T.UINT128: "unsigned __int128",
}
# A template's own parameter ("\0depth-index\0") and a part the spelling
# leaves open ("\1") in a spelled signature.
PARAMETER = re.compile(r"\0(\d+-\d+)\0")
ANY = "\1"


def template_depth(cursor):
    """How many templates enclose a declaration (its own parameters'
    depth)."""
    depth = 0
    parent = cursor.semantic_parent
    while parent is not None and parent.kind != K.TRANSLATION_UNIT:
        if parent.kind in TEMPLATES:
            depth += 1
        parent = parent.semantic_parent
    return depth


def own_parameters(cursor):
    """The placeholders of a template's own parameters, in order; a pack
    stands for any number of arguments."""
    depth = template_depth(cursor)
    params = [c for c in cursor.get_children() if c.kind in TEMPLATE_PARAMETERS]
    return [ANY if "..." in [t.spelling for t in c.get_tokens()] else f"\0{depth}-{k}\0"
            for k, c in enumerate(params)]


def argument_list(args):
    text = ", ".join(args)
    return "<" + text + (" >" if text.endswith(">") else ">")


def scope_name(cursor):
    """A declaration's name with every enclosing namespace and class, as
    the demangler writes it."""
    parts = []
    c = cursor
    while c is not None and c.kind != K.TRANSLATION_UNIT:
        if c.kind == K.NAMESPACE:
            parts.append(c.spelling or "(anonymous namespace)")
        elif c.kind in RECORDS or c.kind == K.ENUM_DECL:
            name = c.spelling or ANY
            if c.kind in TEMPLATES:
                name += argument_list(own_parameters(c))
            elif c.kind in (K.STRUCT_DECL, K.CLASS_DECL) and c.type.get_num_template_arguments() > 0:
                name += argument_list([spell(c.type.get_template_argument_type(k))
                                       for k in range(c.type.get_num_template_arguments())])
            parts.append(name)
        elif c.kind == K.LINKAGE_SPEC:
            pass
        else:
            return ANY
        c = c.semantic_parent
    return "::".join(reversed(parts))


def spell(t):
    """A type as the demangler writes it in a signature, without a const of
    its own at the top; a template parameter as its placeholder."""
    if t.kind == T.INVALID:
        return ANY
    t = t.get_canonical()
    k = t.kind
    if k in BUILTIN:
        return BUILTIN[k]
    if k in (T.POINTER, T.LVALUEREFERENCE, T.RVALUEREFERENCE):
        p = t.get_pointee()
        inner = spell(p) + (" const" if p.is_const_qualified() else "") + (" volatile" if p.is_volatile_qualified() else "")
        mark = {T.POINTER: "*", T.LVALUEREFERENCE: "&", T.RVALUEREFERENCE: "&&"}[k]
        if p.get_canonical().kind == T.FUNCTIONPROTO:
            result, _, params = inner.partition(" (")
            return f"{result} ({mark})({params}"
        return inner + mark
    if k == T.FUNCTIONPROTO:
        return spell(t.get_result()) + " (" + ", ".join(spell(a) for a in t.argument_types()) + ")"
    m = re.fullmatch(r"type-parameter-(\d+)-(\d+)", t.spelling)
    if m:
        return f"\0{m.group(1)}-{m.group(2)}\0"
    declaration = t.get_declaration()
    if k in (T.RECORD, T.ENUM, T.UNEXPOSED, T.ELABORATED) and declaration.kind != K.NO_DECL_FOUND:
        name = scope_name(declaration.semantic_parent)
        own = declaration.spelling or ANY
        n = t.get_num_template_arguments()
        pattern = re.search(r"@[SCU]T>(\d+)[^@]*@\w+$", declaration.get_usr())
        if n > 0:
            own += argument_list([spell(t.get_template_argument_type(i)) for i in range(n)])
        elif declaration.kind in TEMPLATES:
            own += argument_list(own_parameters(declaration))
        elif pattern:
            # A class template's name inside its own definition.
            depth = template_depth(declaration)
            own += argument_list([f"\0{depth}-{i}\0" for i in range(int(pattern.group(1)))])
        return (name + "::" if name else "") + own
    return ANY


def signature(cursor):
    """A function definition's signature as the demangler writes it, for a
    template or a template's member with placeholders for the template's
    parameters: (with its return type as an instance's name has it, without)."""
    name = own_name(cursor)
    if cursor.kind == K.FUNCTION_TEMPLATE:
        name += argument_list(own_parameters(cursor))
    scope = scope_name(cursor.semantic_parent)
    params = [spell(a.type) for a in cursor.get_children() if a.kind == K.PARM_DECL]
    text = (scope + "::" if scope else "") + name + "(" + ", ".join(params) + ")"
    if cursor.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE) and cursor.is_const_method():
        text += " const"
    text = reach_list.simple_name(text)
    if cursor.kind == K.FUNCTION_TEMPLATE:
        return reach_list.simple_name(spell(cursor.result_type)) + " " + text, text
    return text, text


def own_name(cursor):
    """A function's own name ("TList" for TList<T>'s constructor)."""
    if cursor.kind in (K.CONSTRUCTOR, K.DESTRUCTOR):
        return re.sub(r"<.*>$", "", cursor.spelling)
    return cursor.spelling


def in_template(cursor):
    c = cursor
    while c is not None and c.kind != K.TRANSLATION_UNIT:
        if c.kind in TEMPLATES:
            return True
        c = c.semantic_parent
    return False


# --- What one unit shows -------------------------------------------------------

def defines(cursor, texts):
    """Whether a declaration is a definition, also where the parser skipped
    the function's body (a brace, not a semicolon, follows it)."""
    if cursor.is_definition():
        return True
    end = cursor.extent.end
    if cursor.kind == K.VAR_DECL or end.file is None:
        return False
    name = end.file.name
    if name not in texts:
        with open(name, "rb") as f:
            texts[name] = f.read()
    rest = re.search(rb"[{;]", texts[name][end.offset:])
    return rest is not None and rest.group(0) == b"{"


def internal_names(tu):
    """[(name, file, line, aliased type or None)] of what the unit's source
    files (not headers) define with internal linkage at namespace scope."""
    found = []
    texts = {}

    def scope(cursor, anonymous):
        for c in cursor.get_children():
            f = c.location.file
            if f is None or not f.name.endswith(SOURCE_SUFFIXES):
                continue
            k = c.kind
            if k == K.NAMESPACE:
                scope(c, anonymous or not c.spelling)
            elif k == K.LINKAGE_SPEC:
                scope(c, anonymous)
            elif not c.spelling or c.semantic_parent.kind not in (K.NAMESPACE, K.TRANSLATION_UNIT, K.LINKAGE_SPEC):
                continue  # a class's member defined outside it
            elif k in (K.TYPEDEF_DECL, K.TYPE_ALIAS_DECL):
                if anonymous:
                    found.append((c.spelling, f.name, c.location.line,
                                  c.underlying_typedef_type.get_canonical().spelling))
            elif k in (K.FUNCTION_DECL, K.FUNCTION_TEMPLATE, K.VAR_DECL):
                if (anonymous or c.linkage == ci.LinkageKind.INTERNAL) and defines(c, texts):
                    found.append((c.spelling, f.name, c.location.line, None))
            elif k in RECORDS or k in (K.ENUM_DECL, K.TYPE_ALIAS_TEMPLATE_DECL):
                if anonymous and (c.is_definition() or k == K.TYPE_ALIAS_TEMPLATE_DECL):
                    found.append((c.spelling, f.name, c.location.line, None))

    scope(tu.cursor, False)
    # Overloads in one file are one name; a file the unit reads twice (as
    # two wrappers include it) defines its names twice.
    lines = collections.defaultdict(collections.Counter)
    for name, file, line, alias in found:
        lines[(name, file, alias)][line] += 1
    return [(name, file, min(count), alias) for (name, file, alias), count in lines.items()
            for _ in range(count[min(count)])]


def game_code(tu, src):
    """What the unit shows of the code under src: the functions it defines,
    the classes, the lambdas each holds, and every place that calls or names
    a function of the game's own."""
    functions = []  # dicts: file, place, name, mangled, internal, signatures, lambdas, virtual (class, method)
    records = []    # (file, scope name, has a constructor of its own, has a destructor of its own)
    fields = []     # (file, scope name, lambdas)
    calls = []      # (callee's mangled name, callee internal, callee's file, file, line, caller's place, virtual, names its class)
    classes = {}    # class: (its bases, the methods it declares)
    made = set()    # (class, maker's place): the classes whose objects the code makes
    dispatched = set()  # (method, its class, file, line, caller's place): calls through the table

    def lambda_params(c):
        # GCC names a generic lambda's own parameters auto:1, auto:2, ...
        names = {}
        return tuple(PARAMETER.sub(lambda m: names.setdefault(m.group(1), f"auto:{len(names) + 1}"),
                                   reach_list.simple_name(spell(a.type)))
                     for a in c.get_children() if a.kind == K.PARM_DECL)

    def body(cursor, owner, lambdas):
        for c in cursor.get_children():
            k = c.kind
            if k in FUNCTIONS or k in RECORDS:
                declaration(c)
                continue
            if k == K.LAMBDA_EXPR:
                if lambdas is not None:
                    lambdas.append(lambda_params(c))
                body(c, owner, None)
                continue
            if k in (K.DECL_REF_EXPR, K.MEMBER_REF_EXPR) or k == K.CALL_EXPR:
                r = c.referenced
                if r is not None and k == K.CALL_EXPR and r.kind == K.CONSTRUCTOR:
                    made.add((r.semantic_parent.get_usr(), owner))
                elif r is not None and r.kind == K.FUNCTION_DECL and r.spelling in MAKERS and \
                        r.get_num_template_arguments() > 0:
                    made.add((r.get_template_argument_type(0).get_canonical().get_declaration().get_usr(), owner))
                if r is not None and r.kind in FUNCTIONS and (k != K.CALL_EXPR or r.kind == K.CONSTRUCTOR):
                    rf = r.location.file
                    if rf is not None and rf.name.startswith(src) and r.mangled_name:
                        virtual = r.kind == K.CXX_METHOD and r.is_virtual_method()
                        qualified = False
                        if virtual:
                            tokens = [t.spelling for t in c.get_tokens()]
                            at = max((i for i, t in enumerate(tokens) if t == r.spelling), default=0)
                            qualified = at > 0 and tokens[at - 1] == "::"
                            if not qualified:
                                dispatched.add((r.displayname, r.semantic_parent.get_usr(),
                                                c.location.file.name if c.location.file else None,
                                                c.location.line, owner))
                        here = c.location
                        calls.append((r.mangled_name, r.linkage == ci.LinkageKind.INTERNAL, rf.name,
                                      here.file.name if here.file else None, here.line, owner, virtual, qualified))
            body(c, owner, lambdas)

    def declaration(c):
        k = c.kind
        f = c.location.file
        if f is None or not f.name.startswith(src):
            return
        if k in FUNCTIONS:
            defaulted = k in (K.CONSTRUCTOR, K.DESTRUCTOR, K.CXX_METHOD) and c.is_default_method()
            if not c.is_definition() and not defaulted:
                return
            place = (f.name, c.location.line, c.location.column)
            lambdas = []
            body(c, place, lambdas)
            template = in_template(c)
            functions.append(dict(
                file=f.name, place=place, name=own_name(c), mangled="" if template else c.mangled_name,
                internal=c.linkage == ci.LinkageKind.INTERNAL,
                signatures=signature(c) if template else None, lambdas=lambdas,
                virtual=(c.semantic_parent.get_usr(), c.displayname)
                if k == K.CXX_METHOD and c.is_virtual_method() else None))
            return
        if k in RECORDS:
            if c.is_definition():
                members = list(c.get_children())
                classes[c.get_usr()] = (
                    [m.type.get_canonical().get_declaration().get_usr() for m in members
                     if m.kind == K.CXX_BASE_SPECIFIER],
                    {m.displayname for m in members if m.kind == K.CXX_METHOD})
                records.append((f.name, scope_name(c),
                                any(m.kind == K.CONSTRUCTOR or m.spelling == c.spelling for m in members),
                                any(m.kind == K.DESTRUCTOR for m in members)))
            for m in c.get_children():
                if m.kind in (K.FIELD_DECL, K.VAR_DECL):
                    lambdas = []
                    body(m, None, lambdas)
                    if lambdas:
                        fields.append((f.name, scope_name(c) + "::" + m.spelling, lambdas))
                else:
                    declaration(m)
            return
        if k in (K.NAMESPACE, K.LINKAGE_SPEC):
            for m in c.get_children():
                declaration(m)
            return
        if k == K.VAR_DECL:
            lambdas = []
            body(c, None, lambdas)
            if lambdas:
                fields.append((f.name, scope_name(c), lambdas))
            return
        body(c, None, None)

    for c in tu.cursor.get_children():
        declaration(c)
    return dict(functions=functions, records=records, fields=fields, calls=calls, classes=classes, made=made,
                dispatched=dispatched)


def read_unit(unit, src, full):
    """What a unit shows: its internal names and, with full, its game code
    (None without). Kept in the build's cache while nothing it reads changes."""
    os.chdir(unit.directory)
    tu = ci.Index.create().parse(unit.source, unit.args, unsaved_files=unit.unsaved,
                                 options=0 if full else ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [str(d) for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    facts = dict(errors=errors[:5], internal=internal_names(tu),
                 game=game_code(tu, src) if full else None,
                 reads=sorted({i.include.name for i in tu.get_includes()} | {unit.source}))
    return facts


def stamp(files):
    """What tells that a file changed: its size and time."""
    out = []
    for name in files:
        try:
            s = os.stat(name)
            out.append((name, s.st_size, s.st_mtime_ns))
        except OSError:
            out.append((name, -1, 0))
    return out


def unit_facts(args):
    """A unit's facts from the cache or from clang, the unit locked while
    one check reads it so that another waits for it rather than reading it
    again."""
    unit, src, full, cache = args
    if cache is None:
        return read_unit(unit, src, full)
    key = hashlib.sha1(json.dumps([unit.source, unit.command, src]).encode()).hexdigest()
    os.makedirs(cache, exist_ok=True)
    path = os.path.join(cache, key)
    with open(path + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(path, "rb") as f:
                kept = pickle.load(f)
            if kept["reader"] == READER and stamp(kept["reads"]) == kept["stamps"] and \
                    (kept["game"] is not None or not full):
                return kept
        except (OSError, EOFError, pickle.UnpicklingError, KeyError):
            pass
        facts = read_unit(unit, src, full)
        facts["stamps"] = stamp(facts["reads"])
        facts["reader"] = READER
        with open(path + ".new", "wb") as f:
            pickle.dump(facts, f)
        os.replace(path + ".new", path)
        return facts


def read_all(units, src, full_for, cache):
    """{unit's source: facts} for every unit, units read side by side."""
    jobs = [(u, src, full_for(u), cache) for u in units]
    workers = max(1, min(len(jobs), int(os.environ.get("LUMO_JOBS", 0)) or os.cpu_count() or 2))
    with multiprocessing.Pool(workers) as pool:
        facts = pool.map(unit_facts, jobs, chunksize=1)
    faults = []
    for unit, f in zip(units, facts):
        if f["errors"]:
            faults.append(f"clang could not read {os.path.relpath(unit.source)} as the build does: "
                          + "; ".join(f["errors"]))
    return dict(zip((u.source for u in units), facts)), faults


def holds_game_code(unit, src):
    return any(m.startswith(src) for m in unit.members)


def cache_folder(build):
    """Where a build folder keeps what its units show; None for a folder
    that CMake did not make (a fixture's)."""
    folder = build if os.path.isdir(build) else os.path.dirname(build)
    if not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        return None
    return os.path.abspath(os.path.join(folder, "name_check_cache"))


# --- twins -----------------------------------------------------------------

def source_root(build):
    """The src folder of the sources a build folder builds, or None."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            m = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.M)
    except OSError:
        return None
    return os.path.join(m.group(1), "src", "") if m else None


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
        self.calls = collections.defaultdict(list)  # (callee's file, listed name): [(file, line, caller, virtual, qualified)]
        for mangled, internal, callee_file, file, line, caller, virtual, qualified in calls:
            self.calls[(rel(callee_file), listed_name(mangled, internal, demangled))].append(
                (rel(file) if file else "?", line, caller, virtual, qualified))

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
        callers = sorted({(f, line) for f, line, caller, virtual, qualified in code.calls[(file, function)]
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
