"""Reading and writing the game's scene and template files from the content scripts: JSON whose whole-line
`//` comments the game allows, written back with a header comment that names the script that made it."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def read(path):
    """A scene or template file as data, its comment lines left out."""
    lines = pathlib.Path(path).read_text().splitlines()
    return json.loads("\n".join(line for line in lines if not line.lstrip().startswith("//")))


def dumps(value, indent=0):
    """JSON with an object's members one to a line, and a short list of plain values kept on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    long = isinstance(value, list) and len(json.dumps(value, ensure_ascii=False)) > 100
    if isinstance(value, list) and (long or any(isinstance(v, (dict, list)) for v in value)):
        return "[\n" + ",\n".join(pad + dumps(v, indent + 1) for v in value) + "\n" + "  " * indent + "]"
    return json.dumps(value, ensure_ascii=False)


def write(path, data, header):
    """Writes data as a scene or template file under a comment header (a list of lines)."""
    text = "".join("// " + line + "\n" for line in header) + dumps(data) + "\n"
    pathlib.Path(path).write_text(text)


def proving_ground_scenery():
    """The Proving Ground's ground and features: every node but its hub, its touch controls, its camera, its
    vehicle watcher, its display and its level flow (the finish trigger and the state machine it feeds)."""
    left_out = {"Control Hub", "Touch Controls", "Main Camera", "Vehicle Watcher", "EndLevel Trigger", "Level Flow"}
    nodes = read(ASSETS / "scenes" / "proving_ground.json")["nodes"]
    return [n for n in nodes if n.get("name") not in left_out and "instance" not in n]


def proving_ground_node(name):
    """A node of the Proving Ground by name (the touch controls, the camera), to use as it is there."""
    for n in read(ASSETS / "scenes" / "proving_ground.json")["nodes"]:
        if n.get("name") == name:
            return n
    raise KeyError(name)
