"""Clang's own view of the units a build compiles, for the name checks
(name_check.py): what each unit defines with internal linkage, and what it
shows of the game's code (its functions and their signatures spelled as the
demangler spells them, the lambdas each holds, the classes, and every place
that calls or names a function of the game's own). Read through clang's
Python bindings (python3-clang-14; tools/setup.sh installs them) with the
flags of the build's compile_commands.json.

What a unit shows is kept in BUILD/name_check_cache (one file per unit, read
again only when the unit's command, a file it reads or this reader
changed), so that checks run side by side read each unit once.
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
import sys

import reach_list


SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
with open(__file__, "rb") as _self:
    # What a unit shows is kept only for the reader that read it.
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


def defining_file(cursor):
    """The file that defines the function a call reaches, as far as the
    unit shows it: the definition when the unit holds it, else the
    declaration the call sees."""
    definition = cursor.get_definition()
    return file_name((definition if definition is not None else cursor).location.file)


def file_name(file):
    """A file's whole path (a unit read with relative include folders
    names its headers relative to the unit's folder), or None."""
    return os.path.normpath(os.path.abspath(file.name)) if file is not None else None


def game_code(tu, src):
    """What the unit shows of the code under src: the functions it defines,
    the classes, the lambdas each holds, and every place that calls or names
    a function of the game's own."""
    functions = []  # dicts: file, place, name, mangled, internal, signatures, lambdas, virtual (class, method)
    records = []    # (file, scope name, has a constructor of its own, has a destructor of its own)
    fields = []     # (file, scope name, lambdas)
    calls = []      # (callee's mangled name, callee internal, its defining file when internal, file, line, caller's place, virtual, names its class)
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
                    rf = file_name(r.location.file)
                    if rf is not None and rf.startswith(src) and r.mangled_name:
                        virtual = r.kind == K.CXX_METHOD and r.is_virtual_method()
                        qualified = False
                        if virtual:
                            tokens = [t.spelling for t in c.get_tokens()]
                            at = max((i for i, t in enumerate(tokens) if t == r.spelling), default=0)
                            qualified = at > 0 and tokens[at - 1] == "::"
                            if not qualified:
                                dispatched.add((r.displayname, r.semantic_parent.get_usr(),
                                                file_name(c.location.file),
                                                c.location.line, owner))
                        here = c.location
                        internal = r.linkage == ci.LinkageKind.INTERNAL
                        calls.append((r.mangled_name, internal, defining_file(r) if internal else None,
                                      file_name(here.file), here.line, owner, virtual, qualified))
            body(c, owner, lambdas)

    def declaration(c):
        k = c.kind
        f = c.location.file
        if f is None or not file_name(f).startswith(src):
            return
        if k in FUNCTIONS:
            defaulted = k in (K.CONSTRUCTOR, K.DESTRUCTOR, K.CXX_METHOD) and c.is_default_method()
            if not c.is_definition() and not defaulted:
                return
            place = (file_name(f), c.location.line, c.location.column)
            lambdas = []
            body(c, place, lambdas)
            template = in_template(c)
            functions.append(dict(
                file=file_name(f), place=place, name=own_name(c), mangled="" if template else c.mangled_name,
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
                records.append((file_name(f), scope_name(c),
                                any(m.kind == K.CONSTRUCTOR or m.spelling == c.spelling for m in members),
                                any(m.kind == K.DESTRUCTOR for m in members)))
            for m in c.get_children():
                if m.kind in (K.FIELD_DECL, K.VAR_DECL):
                    lambdas = []
                    body(m, None, lambdas)
                    if lambdas:
                        fields.append((file_name(f), scope_name(c) + "::" + m.spelling, lambdas))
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
                fields.append((file_name(f), scope_name(c), lambdas))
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



def source_root(build):
    """The src folder of the sources a build folder builds, or None."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            m = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.M)
    except OSError:
        return None
    return os.path.join(m.group(1), "src", "") if m else None

