"""C++ source as the layer check reads it: the tokens of the code, without comments and without
preprocessor lines, and the include lines.

A file is read as the compiler's first phases read it: a backslash at the end of a line joins
the next, comments and string literals (raw ones too) are single tokens, and a line whose first
token is "#" is a directive, kept apart from the code. Conditional compilation is not followed:
the code of every branch is read.
"""

import re
from dataclasses import dataclass
from typing import NamedTuple

_TOKEN = re.compile(
    r"""
    (?P<gap>(?:\s|\\\r?\n|//(?:[^\n\\]|\\.)*|/\*.*?(?:\*/|\Z))+)
  | (?P<string>(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s]{0,16})\(.*?\)(?P=delimiter)"
      |(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|[uUL])?'(?:\\.|[^'\\\n])+')
  | (?P<number>\.?\d(?:[eEpP][+-]|'(?=\w)|[\w.])*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<punct>::|->|\.\.\.|&&|\|\||.)
    """,
    re.VERBOSE | re.DOTALL,
)

# What a token is: "word", "number", "string" (raw ones too), "char", "punct", or "braces" (a
# braced part that the census passed over, see census.py).
LITERALS = {"number", "string", "char"}


class Token(NamedTuple):
    kind: str
    text: str
    line: int


@dataclass(frozen=True)
class Include:
    """One include line: kind '"' or '<' and the path as written, or kind None and the operand as
    written when it is no literal path (a macro)."""

    line: int
    kind: str
    path: str


@dataclass
class Source:
    tokens: list  # the code's tokens, directives left out
    includes: list  # every #include, #include_next and #import, in order


def read(text):
    """The tokens and include lines of one file's text."""
    tokens = []
    includes = []
    line = 1
    line_start = True  # no token yet on this line
    directive = None  # the tokens of the directive being read, from its "#"
    for match in _TOKEN.finditer(text):
        kind = match.lastgroup
        value = match.group()
        if kind == "gap":
            if "\n" in value:
                line += value.count("\n")
                if "\\" in value:
                    value = re.sub(r"\\\r?\n", "", value)
                if "\n" in value:
                    line_start = True
                    if directive is not None:
                        _directive(directive, includes)
                        directive = None
            continue
        token = Token(kind, value, line)
        if kind == "string" and "\n" in value:
            line += value.count("\n")
        if directive is not None:
            directive.append(token)
        elif line_start and value == "#":
            directive = [token]
        else:
            tokens.append(token)
        line_start = False
    if directive is not None:
        _directive(directive, includes)
    return Source(tokens, includes)


def _directive(tokens, includes):
    if len(tokens) < 2 or tokens[1].text not in ("include", "include_next", "import"):
        return
    operand = tokens[2:]
    line = tokens[0].line
    if len(operand) == 1 and operand[0].kind == "string" and operand[0].text.startswith('"'):
        includes.append(Include(line, '"', operand[0].text[1:-1]))
    elif len(operand) >= 3 and operand[0].text == "<" and operand[-1].text == ">":
        includes.append(Include(line, "<", "".join(token.text for token in operand[1:-1])))
    else:
        includes.append(Include(line, None, " ".join(token.text for token in operand)))
