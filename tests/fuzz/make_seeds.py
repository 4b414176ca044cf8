#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/<target>/.

Small valid files of each kind, and the damaged files that once crashed the game or made it
allocate without bound, so that every fuzzing run starts from them. Deterministic: running it
again writes the same files. Files that only a fuzzer found (kept by hand) are left alone.
"""
import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(ROOT, "..", "..", "assets")
DEEP = 50000  # deep enough to overflow the stack of any recursive walk


def write(target, name, data):
    folder = os.path.join(ROOT, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def deep(n=DEEP):
    return "[" * n + "]" * n


# ---- scenes and prefabs: a scene, then prefab files P1, P2, ... after lines of "----" ------

def scenes():
    every_field = {"type": "Everything", "flag": True, "number": 7, "ratio": 0.5, "label": "x",
             "size": [1, 2], "offset": [1, 2, 3], "colour": [1, 0, 0, 1], "turn": [0, 90, 0],
             "mode": "Winter", "panel": "@/B", "pose": "@/B", "target": "@/B:Target",
             "list": ["@/A", "@/B"], "prizes": [{"coins": 3, "text": "t"}],
             "clicked": [{"target": "@/B", "component": "Target", "operation": "Count",
                          "arg": 2}]}
    write("scene_loader_fuzz", "every_field.json", json.dumps({"objects": [
        {"name": "A", "tag": "Player", "layer": 3, "active": True, "position": [0, 1, 2],
         "rotation": [0, 0, 0, 1], "scale": [1, 1, 1], "components": [every_field],
         "children": [{"name": "C", "active": False}]},
        {"name": "B", "persistent": True, "components": [{"type": "Target"}]},
        {"prefab": "P1", "name": "Inst", "overrides": [
            {"path": "Door", "components": {"Everything": {"number": 9}}}]}]}) +
        "\n----\n" + json.dumps({"objects": [{"name": "Bus", "components": [{"type": "Target"}],
                                             "children": [{"name": "Door", "components": [
                                                 {"type": "Everything", "panel": "@/"}]}]}]}))
    # Crashed: a value nested 100,000 deep printed back into an error overflowed the stack.
    write("scene_loader_fuzz", "deep_value.json",
          '{"objects": [{"name": "X", "components": [{"type": "Everything", "flag": ' + deep() +
          '}]}]}')
    # Crashed: a chain of 3,000 distinct prefabs, each holding the next, overflowed the stack.
    chain = [json.dumps({"objects": [{"prefab": "P1"}]})]
    for i in range(1, 3001):
        chain.append(json.dumps({"objects": [{"name": "N%d" % i,
                                              "children": [{"prefab": "P%d" % (i + 1)}]}]}))
    write("scene_loader_fuzz", "prefab_chain_3000.json", "\n----\n".join(chain))
    # Crashed: 8 prefabs of 10 instances of the next expand to 10^8 objects (bad_alloc).
    fan = [json.dumps({"objects": [{"prefab": "P1"}]})]
    for i in range(1, 9):
        children = [{"prefab": "P%d" % (i + 1)} for _ in range(10)] if i < 8 else []
        fan.append(json.dumps({"objects": [{"name": "F%d" % i, "children": children}]}))
    write("scene_loader_fuzz", "prefab_expansion.json", "\n----\n".join(fan))
    # Accepted without a word: a position of 1e308 (infinity) and a zero quaternion.
    write("scene_loader_fuzz", "huge_numbers.json", json.dumps({"objects": [
        {"name": "Far", "position": [1e308, 0, 0], "rotation": [0, 0, 0, 0],
         "components": [{"type": "Everything", "ratio": -1e39, "offset": [1e300, 1, 1]}]}]}))
    write("scene_loader_fuzz", "self_prefab.json",
          json.dumps({"objects": [{"prefab": "P1"}]}) + "\n----\n" +
          json.dumps({"objects": [{"name": "L", "children": [{"prefab": "P1"}]}]}))


# ---- asset files: the first byte chooses the kind --------------------------------------

MIXER, ANIMATION, MATERIAL, SPRITE, TEXTURE, PICTURE = range(6)


def assets():
    def shipped(kind, relative, name):
        with open(os.path.join(ASSETS, relative), "rb") as f:
            write("asset_fuzz", name, bytes([kind]) + f.read())

    shipped(MIXER, "audio/MainMixer.mixer.json", "mixer")
    shipped(ANIMATION, "animations/BusDoor.json", "animation")
    shipped(MATERIAL, "materials/Asphalt.json", "material")
    shipped(TEXTURE, "textures/MinimapRT.json", "render_texture")
    write("asset_fuzz", "sprite", bytes([SPRITE]) +
          b'{"generate": "rounded", "size": [30, 10], "radius": 5, "color": [0, 1, 0, 1]}')
    # Crashed: a mixer nested 100,000 deep.
    write("asset_fuzz", "deep_mixer", bytes([MIXER]) +
          ('{"groups": [{"name": "Master"}, ' + deep() + ']}').encode())
    write("asset_fuzz", "deep_animation", bytes([ANIMATION]) +
          ('{"states": {"S": {"clip": {"tracks": [{"keys": ' + deep() + '}]}}}}').encode())
    write("asset_fuzz", "deep_sprite", bytes([SPRITE]) + ('{"generate": ' + deep() + '}').encode())
    # A few bytes asking for a gigabyte of pixels.
    write("asset_fuzz", "huge_sprite", bytes([SPRITE]) +
          b'{"generate": "solid", "size": [16384, 16384]}')
    write("asset_fuzz", "huge_render_texture", bytes([TEXTURE]) +
          b'{"renderTexture": {"width": 4096, "height": 99999999999}}')


# ---- sounds ------------------------------------------------------------------------------

def wav(rate, channels, bits, frames, data_bytes=None, fmt=1, block_align=None, extra=b""):
    frame_bytes = channels * max(bits // 8, 1)
    align = frame_bytes if block_align is None else block_align
    body = bytes((i % 7) for i in range(frames * frame_bytes))
    declared = len(body) if data_bytes is None else data_bytes
    fmt_chunk = struct.pack("<HHIIHH", fmt, channels, rate, rate * frame_bytes, align, bits) + extra
    out = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt_chunk)) + fmt_chunk
    out += b"data" + struct.pack("<I", declared) + body
    return b"RIFF" + struct.pack("<I", len(out)) + out


def silent_mp3(frames, at8k=False):
    header = bytes([0xFF, 0xE3, 0x18, 0xC0]) if at8k else bytes([0xFF, 0xFB, 0x90, 0xC0])
    length = 72 if at8k else 417
    return (header + bytes(length - 4)) * frames


def sounds():
    write("audio_decoder_fuzz", "tone.wav", wav(22050, 1, 16, 2205))
    write("audio_decoder_fuzz", "stereo8.wav", wav(11025, 2, 8, 1000))
    write("audio_decoder_fuzz", "float.wav", wav(48000, 1, 32, 500, fmt=3))
    write("audio_decoder_fuzz", "ima_adpcm.wav",
          wav(8000, 1, 8, 1024, fmt=0x11, block_align=256, extra=struct.pack("<HH", 2, 505)))
    # Crashed: a declared sample rate of 1 Hz overflowed the converter's buffer.
    write("audio_decoder_fuzz", "rate_1hz.wav", wav(1, 1, 16, 8000))
    # 1 KB that made the decoder allocate 3 GB: the data chunk claims more than the file holds.
    write("audio_decoder_fuzz", "claims_3gb.wav", wav(8000, 1, 8, 1000, data_bytes=3 << 30))
    write("audio_decoder_fuzz", "nine_channels.wav", wav(44100, 9, 16, 100))
    write("audio_decoder_fuzz", "silence.mp3", silent_mp3(20))
    write("audio_decoder_fuzz", "silence_8k.mp3", silent_mp3(20, at8k=True))


# ---- a small TrueType font ---------------------------------------------------------------

def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def font_file(tables):
    tags = sorted(tables)
    n = len(tags)
    out = struct.pack(">IHHHH", 0x00010000, n, 16 * 2 ** (n.bit_length() - 1),
                      n.bit_length() - 1, 16 * n - 16 * 2 ** (n.bit_length() - 1))
    offset = 12 + 16 * n
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += tag.encode() + struct.pack(">III", table_checksum(data), offset + len(body),
                                                len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + directory + body


def simple_glyph(points, bbox):
    # One contour, every point on the curve, coordinates as 16-bit deltas.
    flags = bytes([1] * len(points))
    xs, ys, last = b"", b"", (0, 0)
    for x, y in points:
        xs += struct.pack(">h", x - last[0])
        ys += struct.pack(">h", y - last[1])
        last = (x, y)
    return struct.pack(">hhhhhH", 1, *bbox, len(points) - 1) + struct.pack(">H", 0) + flags + xs + ys


def composite_glyph(part, dx, dy):
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES
    return struct.pack(">hhhhh", -1, 0, 0, 1000, 1400) + struct.pack(">HHhh", 0x0003, part, dx, dy)


def tiny_font():
    glyphs = [
        simple_glyph([(50, 0), (50, 700), (450, 700), (450, 0)], (50, 0, 450, 700)),  # .notdef
        simple_glyph([(100, 0), (300, 700), (500, 0)], (100, 0, 500, 700)),           # a letter
        composite_glyph(1, 100, 200),                                                 # '!'
        b"",                                                                           # space
    ]
    glyf, loca = b"", []
    for g in glyphs:
        loca.append(len(glyf))
        glyf += g + b"\0" * (len(g) % 2)
    loca.append(len(glyf))
    # cmap format 4: ' ' -> 3, '!' -> 2, '"'..U+00FF -> 1, and the closing segment.
    starts, ends, deltas = [32, 33, 34, 0xFFFF], [32, 33, 255, 0xFFFF], [3 - 32, 2 - 33, 0, 1]
    seg = len(starts)
    glyph_ids = [1] * (255 - 34 + 1)
    range_offsets = [0, 0, 2 * (seg - 2), 0]  # from its own entry to the glyph id array
    search = 2 * 2 ** (seg.bit_length() - 1)
    sub = struct.pack(">HHHH", seg * 2, search, seg.bit_length() - 1, seg * 2 - search)
    sub += struct.pack(">%dH" % seg, *ends) + b"\0\0" + struct.pack(">%dH" % seg, *starts)
    sub += struct.pack(">%dh" % seg, *deltas) + struct.pack(">%dH" % seg, *range_offsets)
    sub += struct.pack(">%dH" % len(glyph_ids), *glyph_ids)
    cmap4 = struct.pack(">HHH", 4, 6 + len(sub), 0) + sub
    cmap = struct.pack(">HH", 0, 1) + struct.pack(">HHI", 3, 1, 12) + cmap4
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000,
                       0, 0, 0, -200, 1000, 1000, 0, 8, 2, 1, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 600, 0, 0, 600, 1, 0, 0,
                       0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IH", 0x00005000, len(glyphs))
    hmtx = b"".join(struct.pack(">Hh", 600, 50) for _ in glyphs)
    return font_file({"cmap": cmap, "glyf": glyf, "head": head, "hhea": hhea, "hmtx": hmtx,
                      "loca": struct.pack(">%dI" % len(loca), *loca), "maxp": maxp})


def fonts():
    font = tiny_font()
    write("font_fuzz", "tiny.ttf", font)
    write("font_fuzz", "truncated.ttf", font[: len(font) // 2])
    # Crashed: tables far outside the file.
    bad = bytearray(font)
    struct.pack_into(">I", bad, 12 + 16 * 1 + 8, 0x7FFFFF00)
    write("font_fuzz", "table_outside.ttf", bytes(bad))
    write("font_fuzz", "text.ttf", b"this is a text file, not a font\n")


# ---- pictures ----------------------------------------------------------------------------

def png(width, height, rows, colour_type=6, interlace=0):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    raw = b"".join(b"\0" + row for row in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def pictures():
    def picture(name, data):
        write("asset_fuzz", name, bytes([PICTURE]) + data)

    picture("rgba.png", png(4, 2, [bytes([255, 0, 0, 255] * 4)] * 2))
    picture("grey.png", png(3, 3, [bytes([128] * 3)] * 3, colour_type=0))
    picture("huge_claim.png", png(100000, 100000, [b"\0" * 4]))
    # Found by fuzzing: stb's JPEG reader overran a table; an empty first data chunk made it
    # copy from a null pointer; a chunk claiming a gigabyte, and a last chunk header cut short,
    # made it allocate that much before reading.
    found = os.path.join(ROOT, "found_pictures")
    for name in sorted(os.listdir(found)):
        with open(os.path.join(found, name), "rb") as f:
            picture(name, f.read())


# ---- services files ----------------------------------------------------------------------

def services():
    with open(os.path.join(ASSETS, "services", "default.json"), "rb") as f:
        write("services_file_fuzz", "default.json", f.read())
    write("services_file_fuzz", "everything.json", json.dumps({
        "network": False, "dependencyCheck": "fail", "appVersion": "1.2",
        "device": {"model": "Phone", "apiLevel": 33, "memoryMB": 4096},
        "consent": {"status": "Required", "form": "reject"},
        "ads": {"init": "ok", "rewarded": {"fill": True, "latencyS": 0.5, "watch": "skip"}},
        "webview": "fail", "remoteConfig": {"url": "remote.json", "pollS": 5},
        "analytics": {"collectorUrl": "http://127.0.0.1:1/events"},
        "crash": {"uploadUrl": "http://127.0.0.1:1/crash"}}))
    write("services_file_fuzz", "deep.json", '{"ads": ' + deep() + '}')
    write("services_file_fuzz", "odd_values.json", json.dumps({
        "remoteConfig": {"pollS": 1e308}, "device": {"apiLevel": 2147483648, "memoryMB": -1},
        "ads": {"banner": {"latencyS": -5}}, "unknown": {"name": 1}}))


# ---- console lines -----------------------------------------------------------------------

def console():
    write("console_fuzz", "every_command",
          "\n".join([
              "scene", "tree / 2", "find /Holder", "get /Holder Everything number",
              "set /Holder Everything offset [1,2,3]", 'set /Thing Everything label "two words"',
              "call /Holder Target Count 3", "call /Holder Target Say 12",
              "call /Holder Target Scale 0.5", "call /Holder Target Switch true", "text /Canvas/Label",
              "click /Canvas/Button", "key down Space", "key up Space", "touch down 1 10 10",
              "touch move 1 20 20", "touch up 1", "pad down Start", "pad up Start",
              "pad axis LeftX -0.5", "sounds", "teleport /Thing 1 2 3",
              "settings set A int 5", "settings set F float 0.1", "settings set S string x",
              "settings get A", "settings delete A", "settings dump", "settings flush",
              "events", "log", "time", "frames 3", "advance 0.1", "wait-scene FuzzConsole 1",
              "screenshot shot.png", "help", "quit"]) + "\n")
    # Ran for hours, or answered ok having run no frame at all.
    write("console_fuzz", "huge_counts",
          "frames 2147483647\nadvance 1e10\nwait-scene Nowhere 1e300\nframes -1\n")
    # Crashed: a 100,000-deep value set into a field overflowed the stack.
    write("console_fuzz", "deep_value", "set /Holder Everything flag " + deep() + "\n")
    write("console_fuzz", "odd_values",
          'set /Holder Everything offset [1e308,0,0]\nset /Holder Everything turn [0,0,0,0]\n'
          'teleport /Thing 1e308 0 0\nfind "/Canvas\nsettings set X int 2147483648\n')
    # Undefined casts: a whole number beyond an int or a float beyond a float passed as an argument.
    write("console_fuzz", "numbers_out_of_range",
          "call /Holder Target Count 1e30\ncall /Holder Target Count 2147483648\n"
          "call /Holder Target Scale 1e300\n"
          "call /Holder Target Count 1073741824\ncall /Holder Target Count 1073741824\n")


if __name__ == "__main__":
    scenes()
    assets()
    sounds()
    fonts()
    pictures()
    services()
    console()
