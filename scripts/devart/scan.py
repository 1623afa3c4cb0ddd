"""Finds every picture name that the shipped resources use, with the context that
tells what it should look like (widget type, field, size, cap insets, node name)."""
import json
import os
import re
from dataclasses import dataclass, field

from . import kinds

# Image fields by node type; the panel fields hold for every panel-like type.
IMAGE_FIELDS = {
    "Button": ("normal", "pressed", "disabled"),
    "ImageView": ("image",),
    "Sprite": ("image",),
    "Scale9Sprite": ("image",),
    "CheckBox": ("background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled"),
    "Slider": ("bar", "progressBar", "ball", "ballPressed", "ballDisabled"),
    "LoadingBar": ("image",),
}
PANEL_TYPES = ("Panel", "Layout", "ScrollView", "ListView", "PageView")


@dataclass
class Use:
    where: str            # layout file and node path, for messages
    widget: str           # node type
    field: str            # image field
    node: str             # node name
    size: tuple = None    # (w, h) the layout gives, if any
    caps: tuple = None    # cap insets (x, y, w, h), if any
    parent: str = ""      # parent node name
    title: str = ""       # a button's own title text
    captioned: bool = False   # a text is shown over it (title, or a label child or sibling)


@dataclass
class Picture:
    name: str             # frame name or file name (resource name, relative to res/)
    is_frame: bool
    uses: list = field(default_factory=list)

    def size(self):
        """The largest size any use gives; None when no use gives one."""
        sizes = [u.size for u in self.uses if u.size and u.size[0] > 0 and u.size[1] > 0]
        if not sizes:
            return None
        return (max(s[0] for s in sizes), max(s[1] for s in sizes))

    def caps(self):
        for u in self.uses:
            if u.caps and (u.caps[2] > 0 or u.caps[3] > 0):
                return u.caps
        return None


@dataclass
class FrameList:
    path: str             # the list file, relative to res/
    image: str            # atlas image name as the list gives it
    size: tuple
    frames: dict          # frame name -> (x, y, w, h, rotated)


class Inventory:
    def __init__(self):
        self.pictures = {}    # (is_frame, name) -> Picture
        self.lists = []       # FrameList
        self.problems = []

    def add(self, name, is_frame, use):
        key = (is_frame, name)
        pic = self.pictures.get(key)
        if pic is None:
            pic = self.pictures[key] = Picture(name, is_frame)
        if use:
            pic.uses.append(use)
        return pic

    def frames(self):
        """Frame name -> (list, rect) over all lists; the last list wins, as in the cache."""
        out = {}
        for fl in self.lists:
            for name, rect in fl.frames.items():
                out[name] = (fl, rect)
        return out


def _read_json(path, inv):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        inv.problems.append(f"{path}: {e}")
        return None


def _pair(v):
    if isinstance(v, list) and len(v) == 2 and all(isinstance(x, (int, float)) for x in v):
        return (int(v[0]), int(v[1]))
    return None


def _rect(v):
    if isinstance(v, list) and len(v) == 4 and all(isinstance(x, (int, float)) for x in v):
        return tuple(int(x) for x in v)
    return None


def _image(v):
    if isinstance(v, dict):
        if isinstance(v.get("frame"), str) and v["frame"]:
            return v["frame"], True
        if isinstance(v.get("file"), str) and v["file"]:
            return v["file"], False
    return None


TEXT_TYPES = ("Text", "TextBMFont", "TextAtlas")


def _box(node, anchor=(0.5, 0.5)):
    pos, size = _pair(node.get("position")) or (0, 0), _pair(node.get("size"))
    if not size:
        return None
    a = node.get("anchor")
    ax, ay = (a[0], a[1]) if isinstance(a, list) and len(a) == 2 else anchor
    return (pos[0] - ax * size[0], pos[1] - ay * size[1], pos[0] + (1 - ax) * size[0], pos[1] + (1 - ay) * size[1])


def _captioned(node, siblings):
    """A button shows a caption when the layout titles it (an empty title with a font is
    filled by the game), or a text child or a sibling text sits on it."""
    if node.get("titleText") or ("titleText" in node and ("titleFont" in node or "titleFontSize" in node)):
        return True
    if any(isinstance(c, dict) and c.get("type") in TEXT_TYPES for c in node.get("children", []) or []):
        return True
    box = _box(node)
    if not box:
        return False
    for s in siblings:
        if s is node or not isinstance(s, dict) or s.get("type") not in TEXT_TYPES:
            continue
        p = _pair(s.get("position"))
        if p and box[0] <= p[0] <= box[2] and box[1] <= p[1] <= box[3]:
            return True
    return False


def _walk(node, path, parent, rel, inv, siblings=()):
    if not isinstance(node, dict):
        return
    t = node.get("type", "")
    name = node.get("name", "")
    here = f"{path}/{name or t}"
    size = _pair(node.get("size"))
    fields = IMAGE_FIELDS.get(t, ())
    captioned = t == "Button" and _captioned(node, siblings)
    for key in fields:
        img = _image(node.get(key))
        if img:
            caps = _rect(node.get("capInsets"))
            shown = size
            if t == "Slider" and key.startswith("ball") and size:
                # The slider's size is its bar's; the thumb is a knob a little taller than the bar.
                side = max(16, size[1]) + 12
                shown, caps = (side, side), None
            inv.add(img[0], img[1],
                    Use(f"{rel}:{here}", t, key, name, shown, caps, parent, node.get("titleText", ""), captioned))
    if t in PANEL_TYPES:
        img = _image(node.get("backgroundImage"))
        if img:
            inv.add(img[0], img[1],
                    Use(f"{rel}:{here}", t, "backgroundImage", name, size,
                        _rect(node.get("backgroundCapInsets")), parent))
    if t == "TextAtlas" and isinstance(node.get("charMap"), str):
        cells = (node.get("itemWidth", 0), node.get("itemHeight", 0))
        inv.add(node["charMap"], False,
                Use(f"{rel}:{here}", t, "charMap", name, cells, None, node.get("startChar", "")))
    children = node.get("children", []) or []
    for child in children:
        _walk(child, here, name, rel, inv, children)


def _scan_layouts(res, inv):
    root = os.path.join(res, "layouts")
    for dirpath, _, files in sorted(os.walk(root)):
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            path = os.path.join(dirpath, f)
            doc = _read_json(path, inv)
            if isinstance(doc, dict):
                _walk(doc.get("root"), "", "", os.path.relpath(path, res), inv)
                _scan_frame_tracks(doc, os.path.relpath(path, res), inv)


def _find_node(node, name):
    if not isinstance(node, dict):
        return None
    if node.get("name") == name:
        return node
    for child in node.get("children", []) or []:
        hit = _find_node(child, name)
        if hit:
            return hit
    return None


def _scan_frame_tracks(doc, rel, inv):
    """Pictures a timeline swaps in: the keys of a "frame" track, drawn like their node's own."""
    anim = doc.get("animation")
    tracks = anim.get("tracks", []) if isinstance(anim, dict) else []
    for track in tracks if isinstance(tracks, list) else []:
        if not isinstance(track, dict) or track.get("property") != "frame":
            continue
        target = _find_node(doc.get("root"), track.get("target"))
        t = target.get("type", "") if target else ""
        size = _pair(target.get("size")) if target else None
        for key in track.get("keys", []) or []:
            img = _image(key.get("value")) if isinstance(key, dict) else None
            if img:
                inv.add(img[0], img[1], Use(f"{rel}:track/{track.get('target')}", t, "image",
                                            track.get("target", ""), size))


def _is_frame_list(doc):
    return isinstance(doc, dict) and isinstance(doc.get("image"), str) and isinstance(doc.get("frames"), dict)


def _scan_frame_lists(res, inv):
    for dirpath, dirs, files in sorted(os.walk(res)):
        rel_dir = os.path.relpath(dirpath, res)
        if rel_dir.split(os.sep)[0] in ("layouts", "devart", "data", "settings"):
            dirs[:] = []
            continue
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            path = os.path.join(dirpath, f)
            doc = _read_json(path, inv)
            if not _is_frame_list(doc):
                continue
            frames = {}
            for name, fr in doc["frames"].items():
                r = _rect(fr.get("frame")) if isinstance(fr, dict) else None
                if r and r[2] > 0 and r[3] > 0:
                    frames[name] = r + (bool(fr.get("rotated", False)),)
            inv.lists.append(FrameList(os.path.relpath(path, res), doc["image"],
                                       _pair(doc.get("size")), frames))


def _scan_data(res, inv):
    """Item icons: the item table's picture ids name frames of the icon sheet."""
    doc = _read_json(os.path.join(res, "data", "items.json"), inv)
    if not isinstance(doc, dict):
        return
    for item in doc.get("items", []):
        pic = item.get("picID") if isinstance(item, dict) else None
        if isinstance(pic, int) and pic >= 0:
            use = Use("data/items.json", "ItemIcon", "picID", item.get("name", ""),
                      None, None, str(item.get("quality", 0)))
            inv.add(f"itm{pic:04d}.png", True, use)
            if kinds.doll_kind(pic):
                inv.add(f"equip{pic:04d}.png", True,
                        Use("data/items.json", "Sprite", "image", item.get("name", ""), kinds.DOLL_SIZE))
    # The paper doll's layers are frames (its sheet lists most): the bare bodies (male,
    # female) under the worn dress, weapon and wing.
    for body in (8000, 9000):
        inv.add(f"equip{body}.png", True, Use("data/items.json", "Sprite", "image", "body", kinds.DOLL_SIZE))


def _scan_portraits(res, inv):
    """Dialogue portraits: the game builds their names from numbers, so a data file
    lists the ones the development backend's NPCs and the players use."""
    doc = _read_json(os.path.join(res, "data", "config", "NpcPortraits.json"), inv)
    if not isinstance(doc, dict):
        return
    for p in doc.get("portraits", []):
        if (isinstance(p, int) and p > 0) or (isinstance(p, str) and re.fullmatch(r"\d_\d", p)):
            use = Use("data/config/NpcPortraits.json", "Sprite", "image", str(p), (200, 240))
            inv.add(f"image/ui/NpcIcon/{p}.png", False, use)
def _scan_skills(res, inv):
    """Skill icons: each skill of the skill table has its icon and its shortcut icon."""
    doc = _read_json(os.path.join(res, "data", "skills.json"), inv)
    if not isinstance(doc, dict):
        return
    for skill in doc.get("skills", []):
        sid = skill.get("id") if isinstance(skill, dict) else None
        if isinstance(sid, int) and sid > 0:
            for suffix, size in (("", (72, 72)), ("_", (64, 64))):
                use = Use("data/skills.json", "SkillIcon", "id", skill.get("name", ""), size)
                inv.add(f"image/ui/SkillIcon/{sid}{suffix}.png", False, use)


def _scan_code_pictures(inv):
    """Pictures named only in code: a list beside the generator gives them."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "code_pictures.json")
    doc = _read_json(path, inv)
    if not isinstance(doc, dict):
        return
    for p in doc.get("pictures", []):
        name = p.get("name") if isinstance(p, dict) else None
        size = _pair(p.get("size")) if isinstance(p, dict) else None
        if isinstance(name, str) and name and size:
            use = Use("scripts/devart/code_pictures.json", p.get("widget", "Sprite"), "image", name, size,
                      captioned=p.get("captioned") is True)
            inv.add(name, p.get("frame") is True, use)


def scan(res):
    inv = Inventory()
    _scan_layouts(res, inv)
    _scan_frame_lists(res, inv)
    _scan_data(res, inv)
    _scan_portraits(res, inv)
    _scan_skills(res, inv)
    _scan_code_pictures(inv)
    # Every frame a list holds is a picture too, even when no layout names it.
    for fl in inv.lists:
        for name in fl.frames:
            inv.add(name, True, None)
    return inv
