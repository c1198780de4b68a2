#!/usr/bin/python3
"""Writes the C++ header of ZUV's plate geometry from PlateGeometry.toml:

    write_geometry_header.py GEOMETRY.toml OUT.h

Whole numbers become ints and the others floats, lists arrays; a table with
a `type` becomes a constant of that struct with designated fields (so a
misspelt field, or one out of the struct's order, fails to compile); any
other table becomes a namespace.
"""
import math
import sys
from pathlib import Path

import plate_geometry

NAMESPACE = "zo::plugins::zuv::ui::plate"


def number(value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"not a number: {value!r}")
    if isinstance(value, int):
        return str(value)
    if not math.isfinite(value):
        raise ValueError(f"not a finite number: {value!r}")
    return repr(value) + "f"  # the shortest decimal that reads back as the same value


def fields(record):
    """A struct's designated initialiser; nested tables fill nested structs."""
    parts = []
    for name, value in record.items():
        parts.append(f".{name} = " + (fields(value) if isinstance(value, dict) else number(value)))
    return "{ " + ", ".join(parts) + " }"


def declaration(name, value):
    if isinstance(value, dict):
        record = {k: v for k, v in value.items() if k != "type"}
        return f"inline constexpr {value['type']} {name} {fields(record)};"
    if isinstance(value, list):
        floats = any(isinstance(v, float) for v in value)
        items = ", ".join(number(float(v) if floats else v) for v in value)
        return f"inline constexpr {'float' if floats else 'int'} {name}[] = {{ {items} }};"
    return f"inline constexpr {'int' if isinstance(value, int) else 'float'} {name} = {number(value)};"


def body(table):
    for name, value in table.items():
        if isinstance(value, dict) and "type" not in value:
            yield f"namespace {name}"
            yield "{"
            yield from body(value)
            yield f"}} // namespace {name}"
        else:
            yield declaration(name, value)


def header(geometry, source_name):
    lines = [
        f"// Written by tools/zuv-art/write_geometry_header.py from {source_name}:",
        "// change that file, not this one.",
        "#pragma once",
        "",
        f"namespace {NAMESPACE}",
        "{",
        *body(geometry),
        f"}} // namespace {NAMESPACE}",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, out = Path(argv[0]), Path(argv[1])
    text = header(plate_geometry.load(source), source.name)
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
