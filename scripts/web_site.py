#!/usr/bin/env python3
"""Packs the phone build into the folder the server serves: the game's script, WebAssembly and
packed data under versioned names (their content's hash, so a browser may keep them for good),
the page that loads them, the web app manifest, the icons and the service worker that lets the
game start offline, and a gzip copy of every file worth compressing. Files of an earlier pack are
removed."""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMPRESSED = (".js", ".wasm", ".data", ".html", ".json", ".webmanifest")

MANIFEST = {
    "name": "VEXA",
    "short_name": "VEXA",
    "description": "Hold the barrier: tap the enemies before they reach it.",
    "start_url": "./",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "portrait",
    "background_color": "#10141c",
    "theme_color": "#10141c",
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any maskable"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any maskable"},
    ],
}


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the folder holding PROGRAM.js, .wasm and .data")
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        path = os.path.join(args.out, name)
        if os.path.isfile(path) and name != "network.json":
            os.remove(path)

    files = {}
    for ext in (".js", ".wasm", ".data"):
        source = os.path.join(args.build, args.program + ext)
        if not os.path.isfile(source):
            sys.exit(f"web_site: {source} is missing: build the game first")
        versioned = f"{args.program}.{digest(source)}{ext}"
        shutil.copyfile(source, os.path.join(args.out, versioned))
        files[args.program + ext] = versioned

    # The home-screen icons are drawn with the game's other pictures by scripts/gen-art.
    for size in (192, 512):
        name = f"icon-{size}.png"
        shutil.copyfile(os.path.join(ROOT, "frontend", "web", name), os.path.join(args.out, name))
    write(os.path.join(args.out, "manifest.webmanifest"), json.dumps(MANIFEST, indent=2) + "\n")

    with open(os.path.join(ROOT, "frontend", "web", "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = page.replace("{{FILES}}", json.dumps(files)).replace("{{PROGRAM}}", args.program)
    write(os.path.join(args.out, "index.html"), page)

    precache = ["./", "manifest.webmanifest", "icon-192.png", "icon-512.png"] + sorted(files.values())
    version = hashlib.sha256(("".join(sorted(files.values())) + page).encode()).hexdigest()[:12]
    with open(os.path.join(ROOT, "frontend", "web", "service_worker.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("{{VERSION}}", version).replace("{{PRECACHE}}", json.dumps(precache))
    write(os.path.join(args.out, "service-worker.js"), worker)

    for name in os.listdir(args.out):
        path = os.path.join(args.out, name)
        if name.endswith(COMPRESSED) and name != "network.json":
            with open(path, "rb") as f, gzip.GzipFile(path + ".gz", "wb", compresslevel=9, mtime=0) as g:
                shutil.copyfileobj(f, g)


if __name__ == "__main__":
    main()
