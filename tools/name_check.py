#!/usr/bin/env python3
"""Two checks on names in the sources, cheap enough for every test run.

    name_check.py twins BUILD
        BUILD's compile_commands.json tells which files make up each target
        (a source file that one of them includes, as a generated wrapper
        does, counts as the target's own).
        Fails when two files of one target define the same name with
        internal linkage at namespace scope (in an anonymous namespace,
        static, or a const variable): the unity build compiles a target's
        files in batches, and such a pair stops the build as soon as a batch
        holds both. What two files need is one shared helper.

    name_check.py listed LIST ROOT
        LIST names functions as "file<TAB>function" (tools/reach_expected.txt
        and its form, paths from ROOT). Fails when a listed file is gone, no
        longer has the function's name, or defines no function of that name
        whose arguments are the listed ones (spelled as the demangler spells
        them: aliases under ROOT/src expanded, qualifiers left out; for a
        template only their number): a renamed or removed function, or one
        whose arguments changed, must leave the list or take its new form.

Both read the sources only (comments, strings and preprocessor lines left
out); twins sees names, not types, so two overloads of one name count as a
pair.
"""
import collections
import json
import os
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
KEYWORDS = {"static_assert", "decltype", "alignas", "sizeof", "noexcept", "__attribute__", "return",
            "operator", "const", "constexpr", "static", "inline", "volatile", "unsigned", "signed"}

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>"(?:\\.|[^"\\\n])*")
  | (?P<char>'(?:\\.|[^'\\\n])*')
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
""", re.S | re.M | re.X)


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked out;
    line breaks stay where they were."""
    def blank(m):
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        keep = "".join(c if c == "\n" else " " for c in m.group(0))
        if kind in ("string", "raw"):
            return '"' + keep[1:-1] + '"'
        return keep
    return TOKEN.sub(blank, text)


def matching(text, i, opening, closing):
    """The index just past the bracket that closes the one at i."""
    depth = 0
    while i < len(text):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def skip_to_semicolon(text, i):
    """The index just past the ';' that ends a declaration going on at i."""
    while i < len(text) and text[i] != ";":
        i = matching(text, i, "{", "}") if text[i] == "{" else i + 1
    return i + 1


def first_at_top(text, opening, closing, found):
    """The first index k of text outside every bracket pair (the characters
    of opening and closing) where found(k) holds, or -1."""
    depth = 0
    for k, c in enumerate(text):
        if c in opening:
            depth += 1
        elif c in closing:
            depth -= 1
        elif depth == 0 and found(k):
            return k
    return -1


def top_level_equals(head):
    """The index of the '=' that starts an initializer in a declaration head
    (not one of a default argument nor of a comparison), or -1."""
    return first_at_top(head, "([", ")]", lambda k: head[k] == "=" and head[k + 1:k + 2] != "="
                        and head[k - 1:k] not in ("=", "!", "<", ">"))


def last_identifier(text):
    found = re.findall(r"[A-Za-z_]\w*", text)
    return found[-1] if found else None


def declared_name(head):
    """The name a namespace-scope declaration head defines, None when it
    defines none this check follows (operators, anonymous types)."""
    head = re.sub(r"\[\[.*?\]\]", " ", head)
    head = re.sub(r"^\s*template\s*<", "<", head)
    if head.lstrip().startswith("<"):
        start = head.index("<")
        depth = 0
        for k in range(start, len(head)):
            depth += {"<": 1, ">": -1}.get(head[k], 0)
            if depth == 0:
                head = head[k + 1:]
                break
    head = head.strip()
    m = re.match(r"(?:typedef\s+)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)\s*(?:final\b)?\s*(?::|$)", head)
    if m:
        return m.group(1)
    m = re.match(r"using\s+([A-Za-z_]\w*)\s*=", head)
    if m:
        return m.group(1)
    if re.match(r"using\b|typedef\b.*\(", head):
        return None
    if head.startswith("typedef"):
        return last_identifier(head)
    equals = top_level_equals(head)
    if equals >= 0:
        head = head[:equals]
    angle = 0
    k = 0
    while k < len(head):
        c = head[k]
        if c == "<":
            angle += 1
        elif c == ">" and angle:
            angle -= 1
        elif angle == 0 and c == "(":
            before = head[:k].rstrip()
            # An operator, or a member defined outside its class, names
            # nothing at namespace scope.
            if re.search(r"\boperator\s*\S*$|::\s*~?\s*\w+$", before):
                return None
            name = last_identifier(before)
            if name in KEYWORDS or before.endswith(("(", ")")):
                k = matching(head, k, "(", ")")
                continue
            return name
        k += 1
    return last_identifier(re.sub(r"\[[^\]]*\]", " ", head))


def declarators(head):
    """A variable declaration split at the commas between its declarators,
    each part with the type in front ("int a = 1, b" gives "int a = 1" and
    "int b"); any other declaration whole."""
    if top_level_equals(head) < 0 or re.match(r"(?:using|typedef|template)\b", head):
        return [head]
    parts, depth, begin = [], 0, 0
    for k, c in enumerate(head):
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(head[begin:k])
            begin = k + 1
    parts.append(head[begin:])
    first = parts[0]
    name_at = re.search(r"[A-Za-z_]\w*\s*(?:\[[^\]]*\]\s*)*(?:=|$)", first)
    kind = first[:name_at.start()] if name_at else ""
    return [first] + [kind + part for part in parts[1:]]


def internal_at_namespace_scope(head):
    """Whether a declaration outside an anonymous namespace has internal
    linkage all the same: static, or a const variable (not extern, not
    inline, and const itself rather than pointing to const)."""
    words = head.split()
    if not words:
        return False
    if words[0] == "static":
        return True
    declarator = head[:top_level_equals(head)] if top_level_equals(head) >= 0 else head
    if "extern" in words or "inline" in words or "(" in declarator:
        return False
    if words[0] == "constexpr":
        return True
    if words[0] == "const":
        return "*" not in declarator or re.search(r"\*\s*const\b", declarator) is not None
    return False


def internal_names(text):
    """{name: (line, aliased type or None)} of what a source file defines
    with internal linkage at namespace scope."""
    code = code_only(text)
    names = {}
    scopes = []  # True for an anonymous namespace
    start = i = 0

    def note(head, at):
        stripped = head.strip()
        # A namespace alias, and a type alias naming the same type, may be
        # declared again; a macro (a test's TEST) defines nothing here.
        if not stripped or stripped.startswith("namespace") or re.match(r"[A-Z][A-Z0-9_]*\s*\(", stripped):
            return
        if not any(scopes) and not internal_at_namespace_scope(stripped):
            return
        alias = re.match(r"using\s+\w+\s*=\s*(.*)$", stripped, re.S)
        line = code.count("\n", 0, at) + 1
        for part in declarators(stripped):
            name = declared_name(part)
            if name and name not in KEYWORDS:
                names.setdefault(name, (line, " ".join(alias.group(1).split()) if alias else None))

    while i < len(code):
        c = code[i]
        if c == "{":
            head = code[start:i]
            namespace = re.search(r"(?:^|[;}\s])(?:inline\s+)?namespace\s*([\w:]*)\s*$", head)
            if namespace or re.search(r'extern\s*"\s*"\s*$', head):
                scopes.append(bool(namespace) and not namespace.group(1))
                i += 1
                start = i
                continue
            note(head, start + len(head) - len(head.lstrip()))
            end = matching(code, i, "{", "}")
            stripped = head.strip()
            is_function = "(" in stripped and top_level_equals(stripped) < 0 and \
                not re.match(r"(?:template\s*<.*>\s*)?(?:struct|class|union|enum)\b", stripped, re.S)
            i = end if is_function else skip_to_semicolon(code, end)
            start = i
        elif c == ";":
            head = code[start:i]
            # Without a body a declaration defines a variable or a type name;
            # a function's or a type's declaration only announces a definition.
            announces = re.match(r"\s*(?:(?:struct|class|union|enum)\s+\w+|.*\)[\w\s]*)$", head, re.S)
            if top_level_equals(head) >= 0 or not announces:
                note(head, start + len(head) - len(head.lstrip()))
            i += 1
            start = i
        elif c == "}":
            if scopes:
                scopes.pop()
            i += 1
            start = i
        else:
            i += 1
    return names


def included_sources(source):
    """The source files (not headers) that a source file includes, as a
    generated wrapper includes the file it builds."""
    with open(source, encoding="latin-1") as f:
        found = re.findall(r'^[ \t]*#[ \t]*include\s+"([^"]+)"', f.read(), re.M)
    return [os.path.normpath(os.path.join(os.path.dirname(source), name))
            for name in found if name.endswith(SOURCE_SUFFIXES)]


def targets(build):
    """{target: [source file]} from the build's compile commands; a unity
    batch stands for the files it includes, and a file stands for itself
    and every source file it includes (a file included by two members is
    listed twice: a batch holding both defines its names twice)."""
    path = build if build.endswith(".json") else os.path.join(build, "compile_commands.json")
    with open(path, encoding="utf-8") as f:
        commands = json.load(f)
    members = collections.defaultdict(set)
    for entry in commands:
        directory = os.path.join(os.path.dirname(os.path.abspath(path)), entry["directory"])
        source = os.path.normpath(os.path.join(directory, entry["file"]))
        output = entry.get("output") or re.search(r"-o\s+(\S+)", entry.get("command", "")).group(1)
        m = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        if not m:
            continue
        if "/Unity/unity_" in source:
            members[m.group(1)].update(included_sources(source))
        elif source.endswith(SOURCE_SUFFIXES):
            members[m.group(1)].add(source)
    expanded = {}
    for target, files in members.items():
        listed, pending = [], sorted(files)
        while pending:
            source = pending.pop(0)
            listed.append(source)
            pending += included_sources(source)
        expanded[target] = listed
    return expanded


def check_twins(build):
    faults = []
    cache = {}
    for target, files in sorted(targets(build).items()):
        seen = collections.defaultdict(list)
        for source in files:
            if source not in cache:
                with open(source, encoding="latin-1") as f:
                    cache[source] = internal_names(f.read())
            for name, (line, alias) in cache[source].items():
                seen[name].append((f"{os.path.relpath(source)}:{line}", alias))
        for name, found in sorted(seen.items()):
            places = [place for place, _ in found]
            aliases = {alias for _, alias in found}
            if len(places) > 1 and (None in aliases or len(aliases) > 1):
                faults.append(f"{target}: '{name}' is defined by more than one of its files "
                              f"(share one helper instead): {', '.join(places)}")
    return faults


def without_groups(text, opening, closing, keep=""):
    """The text with every outermost bracketed group replaced by keep; a '<'
    of an operator's name is no bracket."""
    out, k = [], 0
    while k < len(text):
        if text[k] == opening and not (opening == "<" and re.search(r"operator\s*<*$", text[:k])):
            k = matching(text, k, opening, closing)
            out.append(keep)
        else:
            out.append(text[k])
            k += 1
    return "".join(out)


def function_name(demangled):
    """The outermost function's own name in a demangled signature, as a
    source file spells it (a destructor as ~Name); a lambda stands for the
    function or slot it is written in."""
    name = re.sub(r"\[abi:\w+\]", "", demangled).replace("(anonymous namespace)", "anonymous")
    name = re.sub(r"^decltype\s*", "", name)
    if name.startswith("("):
        name = name[matching(name, 0, "(", ")"):]
    name = without_groups(without_groups(name, "<", ">"), "{", "}", "lambda")
    if "(" not in name:
        return None
    qualified = name[:name.index("(")].split()
    if not qualified:
        return None
    parts = [part for part in qualified[-1].split("::") if part and part != "lambda" and not part.startswith("operator")]
    return parts[-1] if parts else None


# The spellings the demangler gives the fixed-width and size types.
BUILTIN_ALIASES = {
    "int8_t": "signed char", "uint8_t": "unsigned char", "int16_t": "short", "uint16_t": "unsigned short",
    "int32_t": "int", "uint32_t": "unsigned int", "int64_t": "long", "uint64_t": "unsigned long",
    "size_t": "unsigned long", "ssize_t": "long", "ptrdiff_t": "long", "intptr_t": "long",
    "uintptr_t": "unsigned long", "off_t": "long", "Uint8": "unsigned char", "Uint16": "unsigned short",
    "Uint32": "unsigned int", "Sint16": "short", "Sint32": "int", "Sint64": "long", "Uint64": "unsigned long",
    "j_common_ptr": "jpeg_common_struct*", "j_decompress_ptr": "jpeg_decompress_struct*",
    "png_structp": "png_struct_def*", "png_bytep": "unsigned char*", "png_size_t": "unsigned long",
    "string_view": "basic_string_view<char>",
}
# Template arguments the demangler spells out and a source leaves to their defaults.
DEFAULT_ARGUMENTS = {"allocator", "char_traits", "less", "hash", "equal_to", "default_delete"}
# Words that make up a built-in type: never a parameter's name.
TYPE_WORDS = {"void", "bool", "char", "wchar_t", "char16_t", "char32_t", "short", "int", "long", "float",
              "double", "signed", "unsigned", "auto", "const", "volatile"}
TYPE_TOKEN = re.compile(r"\.\.\.|::|&&|\w+|\S")


def split_top(tokens, separator=","):
    """Token lists between the separators that lie outside every bracket."""
    parts, depth, current = [], 0, []
    for t in tokens:
        if t in "(<[{":
            depth += 1
        elif t in ")>]}":
            depth -= 1
        if t == separator and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    if current or parts:
        parts.append(current)
    return parts


def group_end(tokens, i):
    """The index just past the bracket group that opens at tokens[i]."""
    pairs = {"(": ")", "<": ">", "[": "]", "{": "}"}
    depth = 0
    for k in range(i, len(tokens)):
        if tokens[k] in pairs:
            depth += 1
        elif tokens[k] in pairs.values():
            depth -= 1
            if depth == 0:
                return k + 1
    return len(tokens)


def canonical_type(tokens, aliases, depth=0):
    """A type as tokens, spelled as the demangler spells it with every
    qualifier (namespace, class) left out: aliases expanded, const after
    what it qualifies, default template arguments dropped."""
    out = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t == "::":
            # Drop the qualifier just written: a name with its template group.
            if out and out[-1] == ">":
                k = len(out) - 1
                level = 0
                while k >= 0:
                    level += {">": 1, "<": -1}.get(out[k], 0)
                    if level == 0:
                        break
                    k -= 1
                del out[k:]
            if out and re.match(r"\w+$", out[-1]) and out[-1] not in TYPE_WORDS:
                out.pop()
            i += 1
            continue
        if t == "<":
            end = group_end(tokens, i)
            args = [canonical_type(a, aliases, depth) for a in split_top(tokens[i + 1:end - 1])]
            args = [a for a in args if a and a[0] not in DEFAULT_ARGUMENTS]
            out += ["<"] + [x for k, a in enumerate(args) for x in ([","] if k else []) + a] + [">"]
            i = end
            continue
        if t == "(":
            end = group_end(tokens, i)
            inner = tokens[i + 1:end - 1]
            if inner[:1] in (["*"], ["&"]):  # a pointer or reference to a function or an array
                out += ["("] + canonical_type([x for x in inner if not re.match(r"\w+$", x)], aliases, depth) + [")"]
            else:
                params = canonical_params(inner, aliases, depth)
                out += ["("] + [x for k, p in enumerate(params) for x in ([","] if k else []) + p] + [")"]
            i = end
            continue
        next_is_scope = i + 1 < len(tokens) and tokens[i + 1] in ("::", "<")
        if t in aliases and not next_is_scope and depth < 8 and not (out and out[-1] == "::"):
            out += canonical_type(TYPE_TOKEN.findall(aliases[t]), aliases, depth + 1)
        elif t in ("struct", "class", "enum", "typename", "union"):
            pass
        else:
            out.append(t)
        i += 1
    # "unsigned" alone is an unsigned int; "long int" and "short int" drop the int.
    words = []
    for k, t in enumerate(out):
        words.append(t)
        if t == "unsigned" and (k + 1 == len(out) or out[k + 1] not in ("int", "long", "char", "short")):
            words.append("int")
        if t == "int" and len(words) >= 2 and words[-2] in ("long", "short"):
            words.pop()
    out = words
    # const and volatile in front of the type they qualify go behind it.
    front = []
    while out and out[0] in ("const", "volatile"):
        front.append(out.pop(0))
    if front:
        k = 0
        while k < len(out) and (re.match(r"\w+$", out[k]) and out[k] not in ("const", "volatile")):
            k += 1
            if k < len(out) and out[k] == "<":
                k = group_end(out, k)
            if not (k < len(out) and out[k - 1] in TYPE_WORDS and out[k] in TYPE_WORDS):
                break
        out = out[:k] + front + out[k:]
    return out


def canonical_params(tokens, aliases, depth=0):
    """A parameter list as the demangler gives it: each parameter's type
    without its name, its default value and a const of its own."""
    if [t for t in tokens] in ([], ["void"]):
        return []
    params = []
    for p in split_top(tokens):
        equals = [k for k, t in enumerate(p) if t == "="]
        if equals:
            level, cut = 0, None
            for k, t in enumerate(p):
                level += 1 if t in "(<[{" else -1 if t in ")>]}" else 0
                if t == "=" and level == 0:
                    cut = k
                    break
            p = p[:cut] if cut is not None else p
        arrays = 0
        while p and p[-1] == "]":
            k = len(p) - 1
            while k > 0 and p[k] != "[":
                k -= 1
            p = p[:k]
            arrays += 1
        if len(p) >= 2 and re.match(r"\w+$", p[-1]) and p[-1] not in TYPE_WORDS and \
                (p[-2] in ("*", "&", "&&", ">", "const", "volatile") or re.match(r"\w+$", p[-2])):
            p = p[:-1]
        if arrays:
            p = p + ["*"]
        p = canonical_type(p, aliases, depth)
        while len(p) > 1 and p[-1] in ("const", "volatile"):
            p = p[:-1]
        params.append(p)
    return params


def spelled(params):
    """Parameters as text, one blank between words only."""
    def one(p):
        text = ""
        for t in p:
            if text and re.match(r"\w", t) and re.match(r"[\w>]", text[-1]):
                text += " "
            text += t
        return text
    return ", ".join(one(p) for p in params)


def listed_parts(function):
    """(outermost function's name, its parameter tokens, whether it is a
    template or a template's member) of a listed signature; None for an
    operator, whose spelling this check does not follow."""
    name = re.sub(r"\[abi:\w+\]", "", function).replace("(anonymous namespace)", "anonymous")
    name = re.sub(r"operator\s*(\(\)|\[\]|<<=?|>>=?|<=|>=|->|[^\s(]+)", "OPERATOR", name)
    name = re.sub(r"^decltype\s*", "", name)
    if name.startswith("("):
        name = name[matching(name, 0, "(", ")"):]
    k = first_at_top(name, "<{", ">}", lambda k: name[k] == "(")
    if k < 0:
        return None
    head = name[:k]
    if head.endswith("OPERATOR"):
        return None
    words = without_groups(head, "<", ">").split()
    own = words[-1] if words else ""
    params = TYPE_TOKEN.findall(name[k + 1:matching(name, k, "(", ")") - 1])
    return own, params, "<" in head


def definitions(code, name):
    """The parameter lists of the functions called name that the code
    defines (a body, = default or = delete follows)."""
    own = name[1:] if name.startswith("~") else name
    pattern = (r"~\s*" if name.startswith("~") else r"(?<![\w~])") + re.escape(own) + r"\s*(?:<[^;{}()]*>\s*)?\("
    found = []
    for m in re.finditer(pattern, code):
        close = matching(code, m.end() - 1, "(", ")")
        rest = code[close:]
        after = re.match(r"(?:\s*(?:const\b|volatile\b|noexcept\b(?:\s*\([^)]*\))?|override\b|final\b|&&|&))*\s*", rest)
        follow = rest[after.end():]
        before = code[max(0, m.start() - 200):m.start()]
        statement = re.split(r"[;{}]", before)[-1]
        if follow.startswith("{") or re.match(r"=\s*(?:default|delete)\b", follow) or \
                (follow.startswith(":") and not follow.startswith("::")) or \
                (follow.startswith("->") and re.search(r"\bauto\b", statement)):
            found.append(code[m.end():close - 1])
    return found


def type_aliases(root):
    """{alias: type} of the aliases the sources under root declare (using
    and typedef at any scope); a name aliased twice to different types is
    left out."""
    aliases = dict(BUILTIN_ALIASES)
    seen = collections.defaultdict(set)
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES + (".h", ".hpp")):
                continue
            with open(os.path.join(folder, name), encoding="latin-1") as f:
                code = code_only(f.read())
            for m in re.finditer(r"(?<!template)(?<![<\w])\s*using\s+(\w+)\s*=\s*([^;]+);", code):
                seen[m.group(1)].add(" ".join(m.group(2).split()))
            for m in re.finditer(r"\btypedef\s+([^;(]+?)\s*\b(\w+)\s*;", code):
                seen[m.group(2)].add(" ".join(m.group(1).split()))
    for alias, types in seen.items():
        if len(types) == 1 and alias not in aliases:
            aliases[alias] = next(iter(types))
    return aliases


def check_listed(listing, root):
    """Each listed function must still be in its file with the listed
    arguments: a renamed or removed function, or one whose arguments
    changed, must leave the list (or take its new signature there)."""
    faults = []
    texts = {}
    aliases = type_aliases(root)
    with open(listing, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#") or "\t" not in line:
                continue
            file, function = line.split("\t", 1)
            path = os.path.join(root, file)
            if file not in texts:
                texts[file] = code_only(open(path, encoding="latin-1").read()) if os.path.isfile(path) else None
            if texts[file] is None:
                faults.append(f"{listing}:{number}: {file} is gone")
                continue
            name = function_name(function)
            if name is None:
                continue
            pattern = r"~\s*" + re.escape(name[1:]) + r"\b" if name.startswith("~") else r"\b" + re.escape(name) + r"\b"
            if not re.search(pattern, texts[file]):
                faults.append(f"{listing}:{number}: {file} has no function {name} any more ({function})")
                continue
            parts = listed_parts(function)
            if parts is None or parts[0].split("::")[-1].split("<")[0] != name:
                continue
            _, listed_tokens, template = parts
            listed = canonical_params(listed_tokens, {})
            found = [canonical_params(TYPE_TOKEN.findall(d), aliases) for d in definitions(texts[file], name)]
            if template:
                # Instantiated types stand where the source names the
                # template's own; a pack stands for any number.
                match = any(len(d) == len(listed) or (any("..." in p for p in d) and len(listed) >= len(d) - 1)
                            for d in found)
            else:
                match = listed in found
            if not match:
                code = "; ".join(f"{name}({spelled(d)})" for d in found) or "no definition found"
                faults.append(f"{listing}:{number}: {file} has no {name}({spelled(listed)}) with the listed "
                              f"arguments ({function}); the code defines: {code}")
    return faults


def main(argv):
    if len(argv) == 3 and argv[1] == "twins":
        faults = check_twins(argv[2])
    elif len(argv) == 4 and argv[1] == "listed":
        faults = check_listed(argv[2], argv[3])
    else:
        sys.exit(__doc__)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
