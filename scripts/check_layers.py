#!/usr/bin/env python3
"""Checks that the sources and the libraries under src/ follow the layers.

The layers are the folders listed, lowest first, in src/CMakeLists.txt. A source may include
headers of its own folder and of the folders before it; a library may link only libraries of
those folders. Neither may run in a circle, between files or between folders of one layer.
Component headers (those declaring `reflect`) must not pull the JSON library in: they include
platform/engine/type_registry.h, and the sources that define `reflect` include reflection.h.

Usage: check_layers.py [ROOT]   (ROOT is the repository, by default the one holding this file)
Prints every breach and exits 1 when there is one, else exits 0.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)
LIBRARY = re.compile(r'cl_library\(\s*(\w+)(.*?)\)', re.S)
LINK = re.compile(r'target_link_libraries\(\s*(\w+)(.*?)\)', re.S)
REFLECT = re.compile(r'static\s+void\s+reflect\s*\(\s*TypeBuilder<')
JSON_LIBRARY = "nlohmann/json.hpp"


def layers_of(src):
    with open(os.path.join(src, "CMakeLists.txt")) as f:
        text = f.read()
    m = re.search(r'foreach\(dir\s+(.*?)\)', text, re.S)
    if not m:
        raise SystemExit("check_layers: src/CMakeLists.txt lists no layers (foreach(dir ...))")
    return m.group(1).split()


def layer_index(path, layers):
    """The layer a path below src/ belongs to: the longest listed folder that holds it."""
    best = None
    for i, layer in enumerate(layers):
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(layers[best]):
                best = i
    return best


def unit_of(path):
    """The folder a file sits in: the node of the folder graph that must not hold circles."""
    return os.path.dirname(path)


def strongly_connected(graph):
    """Tarjan's components of size above one, or with a self loop."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1 or v in graph.get(v, ()):
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def check(root):
    src = os.path.join(root, "src")
    layers = layers_of(src)
    problems = []

    files = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                rel = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    files[rel] = f.read()

    includes = {}
    for rel, text in files.items():
        includes[rel] = [(kind, target) for kind, target in INCLUDE.findall(text)]

    # Includes: never upward, never in a circle.
    file_graph, unit_graph = {}, {}
    for rel, found in sorted(includes.items()):
        mine = layer_index(rel, layers)
        if mine is None:
            problems.append(f"src/{rel}: in no layer of src/CMakeLists.txt")
            continue
        for kind, target in found:
            if kind != '"' or target not in files:
                continue
            theirs = layer_index(target, layers)
            if theirs is not None and theirs > mine:
                problems.append(f"src/{rel}: includes \"{target}\", which is in a higher layer "
                                f"({layers[theirs]} above {layers[mine]})")
            file_graph.setdefault(rel, set()).add(target)
            if unit_of(rel) != unit_of(target):
                unit_graph.setdefault(unit_of(rel), set()).add(unit_of(target))
    for comp in strongly_connected(file_graph):
        problems.append("includes in a circle: " + " -> ".join(comp))
    for comp in strongly_connected(unit_graph):
        problems.append("folders include each other: " + " <-> ".join(comp))

    # Component headers stay free of the JSON library.
    pulls = {}

    def pulls_json(rel, seen):
        if rel in pulls:
            return pulls[rel]
        if rel in seen:
            return False
        seen.add(rel)
        result = False
        for kind, target in includes.get(rel, ()):
            if target == JSON_LIBRARY or (kind == '"' and target in files and
                                          pulls_json(target, seen)):
                result = True
                break
        pulls[rel] = result
        return result

    for rel, text in sorted(files.items()):
        code = re.sub(r"//[^\n]*", "", text)
        if rel.endswith(".h") and REFLECT.search(code) and pulls_json(rel, set()):
            problems.append(f"src/{rel}: a component header that pulls the JSON library in; "
                            "include platform/engine/type_registry.h here and "
                            "platform/engine/reflection.h in the source")

    # Libraries: each links only libraries of its layer or below, never in a circle.
    owner = {}
    deps = {}
    for folder, _, names in os.walk(src):
        if "CMakeLists.txt" not in names:
            continue
        rel = os.path.relpath(folder, src).replace(os.sep, "/")
        with open(os.path.join(folder, "CMakeLists.txt")) as f:
            text = f.read()
        for name, body in LIBRARY.findall(text):
            owner[name] = rel
            words = body.split()
            if "DEPS" in words:
                deps.setdefault(name, set()).update(words[words.index("DEPS") + 1:])
        for name, body in LINK.findall(text):
            deps.setdefault(name, set()).update(body.split())
    library_graph = {}
    for name, linked in sorted(deps.items()):
        if name not in owner:
            continue
        mine = layer_index(owner[name], layers)
        for dep in sorted(linked):
            if dep not in owner:
                continue
            library_graph.setdefault(name, set()).add(dep)
            theirs = layer_index(owner[dep], layers)
            if mine is not None and theirs is not None and theirs > mine:
                problems.append(f"{name} (src/{owner[name]}) links {dep} (src/{owner[dep]}), "
                                "which is in a higher layer")
    for comp in strongly_connected(library_graph):
        problems.append("libraries link each other: " + " <-> ".join(comp))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} breach(es) of the layers; see src/CMakeLists.txt for the order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
