"""ZUV's plate geometry, plugins/zuv/ui/PlateGeometry.toml: where the editor
puts its controls and the art paints their wells, sockets and screws. The
painter and the C++ header writer both read it through load()."""
import tomllib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
FILE = REPO / "plugins" / "zuv" / "ui" / "PlateGeometry.toml"


def load(path=FILE, changes=()):
    """The geometry as nested dicts. Each change, "panel.knobXs = [1.0, 2.0]",
    replaces one value by a TOML value: a place can be tried without editing
    the file."""
    with open(path, "rb") as f:
        geometry = tomllib.load(f)
    for change in changes:
        name, sep, value = change.partition("=")
        if not sep:
            raise ValueError(f"not NAME=VALUE: {change!r}")
        *tables, key = name.strip().split(".")
        where = geometry
        for table in tables:
            where = where.get(table)
            if not isinstance(where, dict):
                break
        if not isinstance(where, dict) or key not in where:
            raise KeyError(f"the plate geometry has no {name.strip()}")
        where[key] = tomllib.loads("value = " + value)["value"]
    return geometry
