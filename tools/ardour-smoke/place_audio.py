#!/usr/bin/env python3
"""Puts audio files on tracks of a saved, closed Ardour 7 session.

The headless Lua tool has no import call (that lives in the editor), so this
does what "Import, copy files to session, as new regions at the session start"
leaves in the session: each channel of a WAV becomes a mono source file in
interchange/<session>/audiofiles, and one region over all its channels goes on
the track's playlist at position 0; the session range is set to span it all.

usage: place_audio.py SESSION.ardour TRACK=FILE.wav [TRACK=FILE.wav ...]
Needs sox (to split the channels into 32-bit float mono files).
"""
import os
import subprocess
import sys
import wave
import xml.etree.ElementTree as ET

SUPERCLOCK_RATE = 282240000  # Ardour 7's superclock ticks per second


def main():
    session_file = sys.argv[1]
    pairs = [a.split("=", 1) for a in sys.argv[2:]]
    tree = ET.parse(session_file)
    root = tree.getroot()
    session_name = root.get("name")
    rate = int(root.get("sample-rate"))
    next_id = int(root.get("id-counter")) + 1000

    def new_id():
        nonlocal next_id
        next_id += 1
        return str(next_id)

    audio_dir = os.path.join(os.path.dirname(os.path.abspath(session_file)), "interchange", session_name, "audiofiles")
    os.makedirs(audio_dir, exist_ok=True)
    sources = root.find("Sources")
    regions = root.find("Regions")
    playlists = {p.get("name"): p for p in root.find("Playlists").findall("Playlist")}
    routes = {r.get("name"): r for r in root.find("Routes").findall("Route")}

    longest = 0
    for track, wav in pairs:
        with wave.open(wav, "rb") as w:
            channels, frames, file_rate = w.getnchannels(), w.getnframes(), w.getframerate()
        if file_rate != rate:
            sys.exit(f"{wav}: {file_rate} Hz, session runs at {rate} Hz")
        route = routes.get(track)
        if route is None:
            sys.exit(f"no track named {track!r}")
        playlist_name = route.get("audio-playlist") or track
        playlist = next((p for p in playlists.values() if p.get("id") == playlist_name), None) or playlists.get(track)
        if playlist is None:
            sys.exit(f"no playlist for track {track!r}")

        base = os.path.splitext(os.path.basename(wav))[0]
        source_ids = []
        for c in range(channels):
            name = f"{base}-{c + 1}.wav" if channels > 1 else f"{base}.wav"
            subprocess.run(["sox", wav, "-e", "floating-point", "-b", "32", os.path.join(audio_dir, name),
                            "remix", str(c + 1)], check=True)
            sid = new_id()
            source_ids.append(sid)
            ET.SubElement(sources, "Source", {
                "name": name, "type": "audio", "flags": "", "id": sid, "captured-for": "",
                "channel": "0", "origin": os.path.abspath(wav), "gain": "1"})

        # A duration is "a<superclock ticks>@<position it starts from>".
        length = f"a{frames * SUPERCLOCK_RATE // rate}@a0"
        longest = max(longest, frames * SUPERCLOCK_RATE // rate)

        def region_attrs(whole):
            a = {
                "name": base if whole else base + ".1", "muted": "0", "opaque": "1", "locked": "0",
                "video-locked": "0", "automatic": "0", "whole-file": "1" if whole else "0", "import": "0",
                "external": "0", "sync-marked": "0", "left-of-split": "0", "right-of-split": "0", "hidden": "0",
                "position-locked": "0", "valid-transients": "0", "start": "a0", "length": length,
                "position": "a0", "sync-position": "a0", "ancestral-start": "a0", "ancestral-length": "a0@a0",
                "stretch": "1", "shift": "1", "layering-index": "0", "tags": "", "type": "audio",
                "envelope-active": "0", "default-fade-in": "0", "default-fade-out": "0", "fade-in-active": "1",
                "fade-out-active": "1", "scale-amplitude": "1", "id": new_id(), "channels": str(channels)}
            for c, sid in enumerate(source_ids):
                a[f"source-{c}"] = sid
                a[f"master-source-{c}"] = sid
            return a

        ET.SubElement(regions, "Region", region_attrs(True))
        ET.SubElement(playlist, "Region", region_attrs(False))

    # An import into an empty session also sets the session range (start/end
    # markers) to what was imported; exports of the "session" use it.
    if longest > 0:
        locations = root.find("Locations")
        for old in [l for l in locations.findall("Location") if "IsSessionRange" in l.get("flags", "")]:
            locations.remove(old)
        ET.SubElement(locations, "Location", {
            "id": new_id(), "name": "session", "start": "a0", "end": f"a{longest}", "flags": "IsSessionRange",
            "locked": "0", "timestamp": "0", "cue": "0"})

    root.set("id-counter", str(next_id + 1))
    tree.write(session_file, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
