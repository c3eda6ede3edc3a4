"""The census of process-wide state: every variable of the code that lives as long as the process
and can change, read from the sources (the check runs before any build; a census of the objects
would also have to tell the compiler's own data from ours, and cannot tell const).

Counted: a variable at namespace scope (in a named namespace, an unnamed one or none, with or
without "static", "inline" or "thread_local"), a static data member of a class, and a "static"
or "thread_local" variable of a function or of a lambda. Not counted: what cannot change (a
"constexpr" variable, and one "const" at its top level: `const int`, `const std::string`,
`const char* const`; `const char*` and `T&` can change and are counted), declarations that define
nothing ("extern" without an initialiser; a static data member declared in its class and defined
outside it counts where it is defined), the members of objects, and the tests and benchmarks
(their folders are free of the page).

The reader follows braces: namespaces, classes, function bodies, blocks, lambdas and
initialisers. It does not expand macros (a variable that a macro defines is not seen) and reads
every branch of conditional code. `T name(U);` with U a single name is read as a variable
initialised with U unless T is void: the code names the parameters of the functions it declares.
"""

from dataclasses import dataclass

from . import cxx

# Words that, opening a statement at namespace or class scope, say it declares no variable.
_NOT_VARIABLES = {
    "typedef",
    "using",
    "template",
    "friend",
    "static_assert",
    "namespace",
    "class",
    "struct",
    "union",
    "enum",
    "return",
    "operator",
}
_CONTROL = {"if", "for", "while", "switch", "catch"}
_LABELS = {"public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS", "default"}
# Words that can only start a parameter list, never an initialiser.
_TYPE_WORDS = {
    "void",
    "bool",
    "char",
    "char8_t",
    "char16_t",
    "char32_t",
    "wchar_t",
    "short",
    "int",
    "long",
    "signed",
    "unsigned",
    "float",
    "double",
    "auto",
    "const",
    "volatile",
    "struct",
    "class",
    "enum",
    "typename",
}
_VALUE_WORDS = {"this", "nullptr", "true", "false", "new", "sizeof"}


@dataclass(frozen=True)
class State:
    """One variable of the census."""

    file: str
    line: int
    name: str  # as declared; a static data member as Class::name
    owner: str  # the function (Class::Function) that holds a function's static, else ""
    kind: str  # "a function's static", "a static data member", "a variable at file scope"
    # (static or in an unnamed namespace), "a variable at namespace scope"

    def describe(self):
        if self.owner:
            return f"the static {self.name} of {self.owner}()"
        return f"{self.name} ({self.kind})"

    def names(self):
        """The names a row of the page may give for it: its own, and its function's."""
        found = {self.name, self.name.split("::")[-1]}
        if self.owner:
            found |= {self.owner, self.owner.split("::")[-1]}
        return found


@dataclass(frozen=True)
class Declaration:
    name: str
    line: int
    specifiers: tuple  # the words and marks before the name
    function: bool
    const: bool


class _Scope:
    def __init__(self, kind, name="", continues=False):
        self.kind = kind  # "namespace", "class", "function", "block", "initialiser"
        self.name = name  # the class's or the function's
        self.continues = continues  # the enclosing statement goes on after the closing brace
        self.statement = []
        self.depth = 0  # parentheses and brackets open in the statement


def _strip(tokens):
    """The statement without attributes and template heads; `decltype(...)` and a class's head
    and body as one word each."""
    out = []
    i = 0
    while i < len(tokens):
        text = tokens[i].text
        if text == "[" and i + 1 < len(tokens) and tokens[i + 1].text == "[":
            i = _skip_pair(tokens, i, "[", "]")
            continue
        if text in ("alignas", "__attribute__", "__declspec") and i + 1 < len(tokens):
            i = _skip_pair(tokens, i + 1, "(", ")")
            continue
        if text == "template" and i + 1 < len(tokens) and tokens[i + 1].text == "<":
            i = _skip_pair(tokens, i + 1, "<", ">")
            continue
        if text == "decltype" and i + 1 < len(tokens):
            out.append(cxx.Token("word", "decltype(...)", tokens[i].line))
            i = _skip_pair(tokens, i + 1, "(", ")")
            continue
        if text in ("class", "struct", "union", "enum"):
            body = next((j for j in range(i, len(tokens)) if tokens[j].kind == "braces"), None)
            if body is not None and not any(t.text in ("=", ";") for t in tokens[i:body]):
                out.append(cxx.Token("word", text + "{...}", tokens[i].line))
                i = body + 1
                continue
        out.append(tokens[i])
        i += 1
    return out


def _skip_pair(tokens, i, opening, closing):
    """The index after the group that opens at tokens[i]."""
    depth = 0
    while i < len(tokens):
        if tokens[i].text == opening:
            depth += 1
        elif tokens[i].text == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def _top_level(tokens):
    """(index, token) of each token outside parentheses, brackets and template arguments (an
    opening one at the top level is given)."""
    depth = 0
    angle = 0
    previous = None
    for i, token in enumerate(tokens):
        text = token.text
        if depth == 0 and angle == 0:
            yield i, token
        if text in ("(", "["):
            depth += 1
        elif text in (")", "]"):
            depth -= 1
        elif depth == 0 and text == "<" and previous is not None and previous.kind == "word":
            angle += 1
        elif depth == 0 and text == ">" and angle > 0:
            angle -= 1
        previous = token


def _declarations(tokens):
    """The declarators of a declaration's tokens: [] when it declares no variable or function."""
    tokens = _strip(tokens)
    if not tokens or tokens[0].text in _NOT_VARIABLES:
        return []
    first, end = _declarator(tokens)
    if first is None:
        return []
    found = [first]
    if first.function:
        return found
    # Further declarators after top-level commas: the type without the first one's marks.
    marks = [i for i, t in _top_level(tokens[:end]) if t.text in ("*", "&", "&&")]
    base = tokens[: marks[0]] if marks else tokens[: _name_start(tokens, end)]
    commas = [i for i, t in _top_level(tokens) if t.text == "," and i >= end]
    for begin, stop in zip(commas, commas[1:] + [len(tokens)]):
        more, _ = _declarator(base + tokens[begin + 1 : stop])
        if more is not None:
            found.append(more)
    return found


def _name_start(tokens, end):
    """Where the qualified name that ends at `end` begins."""
    start = end
    while start > 0 and tokens[start - 1].kind == "word":
        start -= 1
        if start > 0 and tokens[start - 1].text == "::":
            start -= 1
        else:
            break
    return start


def _declarator(tokens):
    """The first declarator of stripped declaration tokens, and the index where its name ends:
    (None, 0) when there is none."""
    end = len(tokens)
    for i, token in _top_level(tokens):
        if token.text in ("=", ",", ":", "[") or token.kind == "braces":
            end = i
            break
        if token.text == "(" and i > 0:
            end = i
            break
    if end < len(tokens) and tokens[end].text == "(":
        inside = [t.text for t in tokens[end + 1 : _skip_pair(tokens, end, "(", ")") - 1]]
        if inside[:1] in (["*"], ["&"], ["&&"]) or inside[1:3] == ["::", "*"]:
            # A pointer to a function, a member or an array: (*name)(...), (C::*name)(...).
            names = [t for t in tokens[end + 1 : end + 1 + len(inside)] if t.kind == "word"]
            if not names:
                return None, 0
            marks = inside[inside.index("*") + 1 :] if "*" in inside else ["const"]
            specifiers = tuple(t.text for t in tokens[:end])
            const = "const" in marks
            return Declaration(names[-1].text, names[-1].line, specifiers, False, const), end
    # The declarator's name: the qualified name just before the end.
    start = _name_start(tokens, end)
    if start == end:
        return None, 0
    name_tokens = tokens[start:end]
    name = "".join(t.text for t in name_tokens).lstrip(":")
    if "operator" in name.split("::") or name.split("::")[-1].startswith("~"):
        return None, 0
    specifiers = tuple(t.text for t in tokens[:start])
    if not specifiers:
        return None, 0  # a statement without a type: a call, an assignment
    function = False
    if end < len(tokens) and tokens[end].text == "(":
        inside = tokens[end + 1 : _skip_pair(tokens, end, "(", ")") - 1]
        function = _parameters(inside, specifiers)
    const = _const(tokens[:start])
    return Declaration(name, name_tokens[-1].line, specifiers, function, const), end


def _parameters(inside, specifiers):
    """Whether the parentheses after a name hold parameters (a function) rather than the
    arguments of an initialisation."""
    if not inside or inside[0].text in _TYPE_WORDS:
        return True
    for parameter in _split(inside):
        equals = [i for i, token in _top_level(parameter) if token.text == "="]
        head = parameter[: equals[0]] if equals else parameter  # without a default argument
        if any(t.kind in cxx.LITERALS or t.kind == "braces" for t in head):
            return False
        if any(t.text in _VALUE_WORDS for t in head):
            return False
        words = [t for t in head if t.kind == "word"]
        if len(words) >= 2 or any(t.text in ("&", "&&", "*", "...") for t in head):
            return True
    return "void" in specifiers and "*" not in specifiers


def _split(tokens):
    commas = [i for i, token in _top_level(tokens) if token.text == ","]
    if not commas:
        return [tokens]
    out = []
    begin = 0
    for comma in commas:
        out.append(tokens[begin:comma])
        begin = comma + 1
    out.append(tokens[begin:])
    return out


def _const(specifiers):
    """Whether a variable with these specifiers (and declarator marks) cannot change."""
    texts = [t.text for t in specifiers]
    if "constexpr" in texts:
        return True
    top = [(i, t.text) for i, t in _top_level(specifiers)]
    pointers = [i for i, text in top if text == "*"]
    if pointers:
        return any(text == "const" for i, text in top if i > pointers[-1])
    return any(text == "const" for _, text in top)


@dataclass
class FileCensus:
    """What one file defines and declares; combine() makes the tree's census of them."""

    states: list  # [State]
    member_declarations: list  # [State]: static data members declared (not defined) in a class
    member_definitions: set  # Class::name of the static data members defined here
    externs: list  # [(name, line)]: the changing variables declared "extern" at namespace scope


def read(file, tokens):
    """The census of one file (its path relative to the top of the tree, and its tokens)."""
    reader = _Reader(file)
    reader.add(tokens)
    return FileCensus(
        reader.states, reader.member_declarations, reader.member_definitions, reader.externs
    )


def combine(files):
    """Every variable of the census of these files: a static data member declared in its class
    counts where it is defined, or where it is declared when no file defines it."""
    definitions = set().union(*(file.member_definitions for file in files))
    states = [state for file in files for state in file.states]
    for file in files:
        for state in file.member_declarations:
            if not any(d == state.name or d.endswith("::" + state.name) for d in definitions):
                states.append(state)
    return states


class _Reader:
    def __init__(self, file):
        self.file = file
        self.states = []
        self.member_declarations = []
        self.member_definitions = set()
        self.externs = []

    def add(self, tokens):
        stack = [_Scope("namespace")]
        anonymous = [False]
        for token in tokens:
            scope = stack[-1]
            text = token.text
            if text == "{":
                opened = self._open(scope)
                anonymous.append(
                    anonymous[-1]
                    or opened.kind == "namespace"
                    and [t.text for t in scope.statement][-1:] == ["namespace"]
                )
                stack.append(opened)
                continue
            if text == "}":
                if len(stack) == 1:
                    continue
                closed = stack.pop()
                anonymous.pop()
                if closed.continues:
                    stack[-1].statement.append(cxx.Token("braces", "{}", token.line))
                else:
                    stack[-1].statement = []
                    stack[-1].depth = 0
                continue
            if scope.kind == "initialiser":
                scope.statement = [token]
                continue
            if text == ";" and scope.depth == 0:
                self._end(scope, anonymous[-1])
                scope.statement = []
                continue
            if text in ("(", "["):
                scope.depth += 1
            elif text in (")", "]"):
                scope.depth -= 1
            if text == ":" and scope.depth == 0 and self._label(scope.statement):
                scope.statement = []
                continue
            scope.statement.append(token)

    @staticmethod
    def _label(statement):
        """Whether a ":" ends a label: an access label, "case ...", "default" or a jump's."""
        texts = [t.text for t in statement]
        return (
            texts[-1:] and texts[-1] in _LABELS
            or texts[:1] == ["case"]
            or len(texts) == 1
            and statement[0].kind == "word"
        )

    def _open(self, scope):
        """The scope that a "{" opens after the statement read so far."""
        statement = scope.statement
        last = statement[-1].text if statement else ""
        after_call = last in (")", "]", "mutable", "noexcept", "constexpr") or (
            len(statement) > 1 and statement[-2].text == "->"
        )
        owner = scope.name if scope.kind in ("function", "block") else ""
        if scope.kind == "initialiser":
            if after_call:
                return _Scope("function", scope.name, continues=True)
            return _Scope("initialiser", scope.name, continues=True)
        stripped = _strip(statement)
        while stripped and stripped[0].text == "template":
            stripped = stripped[_skip_pair(stripped, 1, "<", ">") :]
        texts = [t.text for t in stripped]
        top = [token.text for _, token in _top_level(stripped)]
        if scope.depth > 0:  # within parentheses: a lambda or a braced argument
            return _Scope("function" if after_call else "initialiser", owner, continues=True)
        if scope.kind in ("function", "block"):
            if "=" in top or texts[:1] == ["return"]:
                kind = "function" if after_call else "initialiser"
                return _Scope(kind, owner, continues=True)
            if not texts or texts[0] in ("else", "do", "try") or texts[0] in _CONTROL:
                return _Scope("block", owner)
            if texts[0] in ("class", "struct", "union"):
                return _Scope("class", _class_name(stripped), continues=True)
            if after_call:
                return _Scope("function", owner, continues=True)
            return _Scope("initialiser", owner, continues=True)
        # At namespace or class scope.
        if texts[:1] == ["namespace"] or texts[:2] == ["inline", "namespace"]:
            return _Scope("namespace")
        if texts[:1] == ["extern"] and len(stripped) == 2 and stripped[1].kind == "string":
            return _Scope("namespace")
        if "=" in top:
            kind = "function" if after_call else "initialiser"
            return _Scope(kind, "", continues=True)
        if "enum" in texts:
            return _Scope("initialiser", continues=True)
        head = texts[: texts.index("(")] if "(" in texts else texts
        if any(word in head for word in ("class", "struct", "union")):
            return _Scope("class", _qualified(scope, _class_name(stripped)), continues=True)
        if "(" in top:
            opening = next(i for i, token in _top_level(stripped) if token.text == "(")
            closing = _skip_pair(stripped, opening, "(", ")")
            initialisers = ":" in texts[closing:]
            if initialisers and (stripped[-1].kind == "word" or last == ">"):
                return _Scope("initialiser", continues=True)
            name = _function_name(stripped[:opening])
            return _Scope("function", _qualified(scope, name))
        return _Scope("initialiser", continues=True)

    def _end(self, scope, anonymous):
        """A statement of `scope` ends with ";"."""
        statement = scope.statement
        if not statement:
            return
        texts = [t.text for t in statement]
        if scope.kind == "namespace":
            for declaration in _declarations(statement):
                self._namespace_variable(declaration, texts, anonymous)
        elif scope.kind == "class":
            if "static" not in texts or texts[0] in ("friend", "using", "typedef"):
                return
            for declaration in _declarations(statement[texts.index("static") :]):
                if declaration.function or declaration.const:
                    continue
                name = f"{scope.name}::{declaration.name}"
                state = State(self.file, declaration.line, name, "", "a static data member")
                if "inline" in texts:
                    self.states.append(state)
                else:
                    self.member_declarations.append(state)
        elif scope.kind in ("function", "block"):
            if "static" not in texts and "thread_local" not in texts:
                return
            owner = scope.name or "a lambda at namespace scope"
            kind = "a function's static"
            for found in _declarations(statement):
                if {"static", "thread_local"} & set(found.specifiers) and not found.const:
                    self.states.append(State(self.file, found.line, found.name, owner, kind))

    def _namespace_variable(self, declaration, texts, anonymous):
        if declaration.function:
            return
        if "extern" in texts and "=" not in texts:
            if not declaration.const:
                self.externs.append((declaration.name, declaration.line))
            return
        if declaration.const:
            return
        if "::" in declaration.name:
            self.member_definitions.add(declaration.name)
            kind = "a static data member"
        elif "static" in declaration.specifiers or anonymous:
            kind = "a variable at file scope"
        else:
            kind = "a variable at namespace scope"
        self.states.append(State(self.file, declaration.line, declaration.name, "", kind))


def _class_name(tokens):
    texts = [t.text for t in tokens]
    for keyword in ("class", "struct", "union"):
        if keyword in texts:
            rest = tokens[texts.index(keyword) + 1 :]
            break
    else:
        return ""
    name = ""
    for token in rest:
        if token.text in (":", "{"):
            break
        if token.kind == "word" and token.text != "final":
            name = token.text
    return name


def _function_name(tokens):
    """The qualified name that ends `tokens`: CFoo::Bar, CFoo::~CFoo."""
    name = []
    for token in reversed(tokens):
        want_word = not name or name[0] in ("::", "~")
        if want_word and token.kind == "word" or not want_word and token.text in ("::", "~"):
            name.insert(0, token.text)
        else:
            break
    return "".join(name).lstrip(":")


def _qualified(scope, name):
    if scope.kind == "class" and scope.name and name and "::" not in name:
        return f"{scope.name}::{name}"
    return name
