#!/usr/bin/env python3
"""Counts of how far code reaches into a chara's state, to hold a change of ownership against.

Prints:
- writes into another object's chara fields (the data members of CHARAFIELDS in objects/chara.h
  and of cGameObject in objects/object_base.h, written through another name: `x->m_f = ...`,
  `x.m_f += ...`, `++x->m_f`, `x[i].m_f.left = ...`), by folder: play/, flow/, objects/;
- the public data members of cChara (its public bases' and its own);
- the public data members of cShot, cStageWorld and cPlayScene (their own, out of all of them);
- the direct includers of play/play_scene.h and play/play_stage_access.h in the whole tree;
- the lines of data/ that show a box, run or wait for a thread, serve messages or post a close
  (the names .ci/check-layers refuses there);
- the names of the standard surfaces (g_StdSurface) and of the other program-wide surfaces and
  fonts, by folder: objects/, flow/, play/, scenes/;
- the asks of the drawing device's old back-end questions (ScalesAndMirrorsWhileDrawing,
  TintsWhileDrawing, and whether it draws from copies, bFromCopies) in objects/, flow/ and play/;
- with a build folder, the program-wide objects of app/*_wide_objects.cpp that each floor
  library (objects/, flow/, play/) takes: the symbols its archive leaves undefined that one of
  those units defines, read with nm.
- command kinds named in data/ outside its table of kinds (data/command_info.*), and the tables
  of command kinds in flow/: a kind's facts sit in one row of each layer's table.
- the test files of tests/objects and tests/flow that build a stage-play scene: that construct
  a cPlayScene, or a test fixture (a class of tests/) that builds one, or derive from one;
- with a build folder, the libraries that test_objects and test_flow link (read from the
  build's ninja file), with those of the floors above flow/ (play/, scenes/, app/) apart.

The writes are found by their text: a field of another struct with the same name counts too, so
the figures compare one tree with another rather than name every write exactly.

Run from the top of a checkout: python3 tools/house_counts.py [--list | --values] [BUILD_FOLDER]
(--list names what each count counts; --values prints each count as its key and value, which
.ci/check-counts holds under its ceiling in .ci/count-ceilings: a new count needs a key there).
"""
import os
import glob
import re
import subprocess
import sys

ROOT = os.getcwd()
SOURCE_SUFFIXES = (".cpp", ".h")
SKIPPED_DIRS = {"build", ".git"}


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def class_body(text, head):
    """The text between the braces of the class or struct whose head matches `head`."""
    match = re.search(head, text)
    if not match:
        sys.exit("not found: " + head)
    start = text.index("{", match.end() - 1)
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    sys.exit("unbalanced: " + head)


def data_members(body, struct):
    """Data members of a class body, each with whether it is public: declarations at depth 0
    that end in ';' and are no functions, usings or friends."""
    members = []
    public = struct
    depth = 0
    statement = ""
    for ch in body:
        if ch == "{":
            depth += 1
        if depth == 0:
            statement += ch
        if ch == "}":
            depth -= 1
            if depth == 0:
                statement = ""  # a function body (or a nested type) ends the statement
            continue
        if depth != 0:
            continue
        label = re.fullmatch(r"\s*(public|private|protected)\s*:", statement)
        if label:
            public = label.group(1) == "public"
            statement = ""
            continue
        if ch != ";":
            continue
        decl = " ".join(statement[:-1].split())
        statement = ""
        if not decl or re.match(r"(using|friend|typedef|static_assert|enum|class|struct)\b", decl):
            continue
        decl = re.sub(r"\s*=.*$", "", decl)  # default member initialiser
        decl = re.sub(r"\{.*$", "", decl)
        if "(" in decl or "operator" in decl:
            continue
        name = re.search(r"(\w+)\s*(\[[^\]]*\])?$", decl)
        if name and not decl.startswith("static "):
            members.append((name.group(1), public))
    return members


def source_files(folders=None):
    for top, dirs, files in os.walk(ROOT):
        rel_top = os.path.relpath(top, ROOT)
        # build folders of other configurations (build-alone, build-asan) hold generated units
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and
                         not (rel_top == "." and (d.startswith(".") or d.startswith("build"))))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.normpath(os.path.join(rel_top, name))
                if folders is None or rel.split(os.sep)[0] in folders:
                    yield rel


ASSIGNMENT = r"(?:<<=|>>=|[-+*/%&|^]=|=(?!=)|\+\+|--)"


def object_classes():
    """The classes of objects/ that derive from cGameObject, and which of them are charas."""
    parents = {}
    for path in source_files({"objects"}):
        for name, bases in re.findall(r"class\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{", strip_comments(read(path))):
            parents[name] = re.findall(r"public\s+(\w+)", bases)

    def derives(name, root):
        return name == root or any(derives(b, root) for b in parents.get(name, []))

    objects = {n for n in parents if derives(n, "cGameObject")} | {"cGameObject"}
    charas = {n for n in objects if derives(n, "cChara")}
    return objects, charas


def declared_type(text, root, position):
    """The class a name was last declared with before `position` (`cChara& chara`, `cShot* s`),
    or None when the text does not say (auto, a member declared in a header)."""
    best = None
    for match in re.finditer(r"\b(\w+)\s*(?:const\s*)?[&*]*\s*(?:const\s*)?\b" + re.escape(root) + r"\b\s*[,;)=:{(\[]", text):
        if match.start() >= position:
            break
        if match.group(1) not in ("return", "auto", "const", "else", "case", "delete", "new"):
            best = match.group(1)
    return best


def foreign_writes(text, fields, base_fields, objects, charas):
    """Lines and field names of writes through another name than the object's own: the first
    member after the receiver's root name is the field written (`a->m_RideRect.left = ` writes
    m_RideRect; `m_Animator.m_nEntry = ` writes none). A root declared as another class than
    an object's in the file does not count; one declared as a non-chara object counts only with
    the game-object fields."""
    root = r"(?<![\w.>])(?!this\b)([A-Za-z_]\w*)(?:\[[^\]]*\])?"
    link = r"\s*(?:->|\.)\s*"
    chain = r"((?:" + link + r"\w+(?:\[[^\]]*\])?)+)"
    after = re.compile(root + chain + r"\s*" + ASSIGNMENT)
    before = re.compile(r"(?:\+\+|--)\s*" + root + chain)
    found = []
    offset = 0
    for number, line in enumerate(text.split("\n"), 1):
        for pattern in (after, before):
            for match in pattern.finditer(line):
                if pattern is after and line[match.end() - 2:match.end()] in ("++", "--") and \
                        re.match(r"\s*(?:->|\.)", line[match.end():]):
                    continue
                names = re.findall(r"(?:->|\.)\s*(\w+)", match.group(2))
                # the member written through another object: the first one that object has as
                # a chara field, reached through the members before it
                written = None
                for i, name in enumerate(names):
                    if name in fields:
                        written = name
                        break
                if written is None:
                    continue
                if i == 0:
                    kind = declared_type(text, match.group(1), offset + match.start())
                    if match.group(1).startswith("m_") and kind is None:
                        kind = None  # a member of the class, a pointer at another object
                    if kind is not None and kind not in objects:
                        continue
                    if kind is not None and kind not in charas and written not in base_fields:
                        continue
                found.append((number, written))
        offset += len(line) + 1
    return found


def includers(header):
    pattern = re.compile(r'#\s*include\s*"' + re.escape(header) + '"')
    return [path for path in source_files() if pattern.search(read(path))]


DECISION_CALLS = re.compile(
    r"(?<![\w])(MessageBoxA|ShowMessageBox|ErrorBoxF?|DebugErrorBoxF|ReportLogBox|OutOfMemoryBox|DDMesBox|"
    r"DialogBox[A-Za-z]*|PeekMessageA|GetMessageA|DispatchMessageA|TranslateMessage|WaitMessage|"
    r"PostMessageA|PostThreadMessageA|PostQuitMessage|SendMessageA|EcLogFatal|WaitForSingleObject|"
    r"cThread|thGame|thPause|thRanking|thStageLoad|std::thread|std::jthread|std::async)(?!\w)")


def data_decisions():
    """Lines of data/ naming a box, thread or message-pump call: (path, line number, name)."""
    found = []
    for path in source_files({"data"}):
        for number, line in enumerate(strip_comments(read(path)).split("\n"), 1):
            for match in DECISION_CALLS.finditer(line):
                found.append((path, number, match.group(1)))
    return found


GLOBAL_SURFACES = (r"g_SurfaceInfo|g_(?:Chara|Sword|Effect|Picture|Scene)Surface(?:Info)?|"
                   r"Off_Msg(?:Info)?|g_Font")
BACK_END_QUESTIONS = r"ScalesAndMirrorsWhileDrawing|TintsWhileDrawing"
# The same question asked of the drawing device's picture layout: does it draw from copies.
COPIES_QUESTION = r"bFromCopies"


def named(folders, names):
    """Occurrences of the names, as whole words outside comments, in the folders' sources."""
    pattern = re.compile(r"\b(?:" + names + r")\b")
    return sum(len(pattern.findall(strip_comments(read(path)))) for path in source_files(folders))


OWN_MEMBER_CLASSES = (("cShot", "objects/shot.h"), ("cStageWorld", "objects/stage_world.h"),
                      ("cPlayScene", "play/play_scene.h"))


def own_members(name, header):
    """The data members a class declares itself (not its bases'), each with whether it is public."""
    text = strip_comments(read(header))
    is_struct = re.search(r"\bstruct\s+" + name + r"\b[^;{]*\{", text) is not None
    return data_members(class_body(text, r"\b(?:class|struct)\s+" + name + r"\b[^;{]*\{"), is_struct)


def nm_names(paths, options):
    """The demangled names nm lists for the files, with their symbol kinds."""
    output = subprocess.run(["nm", "-C"] + options + paths, check=True, capture_output=True, text=True).stdout
    for line in output.splitlines():
        match = re.match(r"\s*(?:[0-9a-f]+\s+)?([A-Za-z?])\s+(.+)$", line)
        if match:
            yield match.group(1), match.group(2)


def wide_objects_taken(build, floors=("objects", "flow", "play")):
    """For each floor, the sorted program-wide objects (data defined by app/*_wide_objects.cpp)
    that its library leaves undefined."""
    units = glob.glob(os.path.join(build, "CMakeFiles", "qb_*_objects.dir", "app", "*_wide_objects.cpp.o"))
    if not units:
        sys.exit("no app/*_wide_objects.cpp.o under " + build + ": build it first")
    wide = {name for kind, name in nm_names(units, ["--defined-only"]) if kind in "BDRV"}
    taken = {}
    for floor in floors:
        archive = os.path.join(build, "libqb_%s.a" % floor)
        if not os.path.exists(archive):
            sys.exit("not built: " + archive)
        taken[floor] = sorted({name for kind, name in nm_names([archive], ["-u"])} & wide)
    return taken


def command_kind_places():
    """Command kinds named by their constant in data/ outside data/command_info.*, and the kind
    tables (KindTable) of flow/."""
    kind = re.compile(r"\bCOMMAND_(?!KINDS\b)[A-Z0-9_]+\b")
    named = 0
    for path in source_files({"data"}):
        if os.path.basename(path).startswith("command_info."):
            continue
        named += len(kind.findall(strip_comments(read(path))))
    tables = sum(len(re.findall(r"\bKindTable\s*<", strip_comments(read(path)))) for path in source_files({"flow"}))
    return named, tables


VALUES = "--values" in sys.argv


def heading(text):
    if not VALUES:
        print(text)


def count(key, line, value):
    """Prints a count: its line (none when another line shows it), or with --values its key and
    value alone, the form .ci/check-counts compares with the ceilings of .ci/count-ceilings."""
    if VALUES:
        print("%s %d" % (key, value))
    elif line is not None:
        print(line)


def builds_pattern(names):
    """A text that constructs one of the classes (a variable, member or pointer target of it) or
    derives from one; a reference, a pointer or a scope does not count."""
    alternatives = "|".join(sorted(names))
    return re.compile(r"\b(?:" + alternatives + r")\b\s*(?:>|[A-Za-z_]\w*\s*[;{(=,)])|"
                      r"(?:public|private|protected)\s+(?:\w+::)*(?:" + alternatives + r")\b")


def play_scene_builders():
    """cPlayScene and every class of tests/ that builds one: one that holds one (or a fixture
    holding one) or derives from one."""
    builders = {"cPlayScene"}
    classes = []
    for path in source_files({"tests"}):
        text = strip_comments(read(path))
        for match in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(:[^{;]*)?\{", text):
            classes.append((match.group(1), (match.group(2) or "") + class_body(text, re.escape(match.group(0)))))
    grown = True
    while grown:
        pattern = builds_pattern(builders)
        found = {name for name, text in classes if name not in builders and pattern.search(text)}
        builders |= found
        grown = bool(found)
    return builders


def play_scene_test_files():
    """The files of tests/objects and tests/flow that build a stage-play scene."""
    pattern = builds_pattern(play_scene_builders())
    return [path for path in source_files({"tests"})
            if path.split(os.sep)[1] in ("objects", "flow") and pattern.search(strip_comments(read(path)))]


ABOVE_FLOW = ("qb_play", "qb_scenes", "qb_app", "qb_app_objects")


def linked_libraries(line):
    return sorted(set(re.findall(r"\blib(qb_\w+)\.a\b", line)) |
                  set(re.findall(r"\bCMakeFiles/(qb_\w+)\.dir/", line)))


def test_libraries(build, binary):
    """The libraries of ours (qb_*) that a test binary links, from the build's link line: its
    ninja file, or under the Makefile generator (CI's) the binary's link.txt."""
    ninja = os.path.join(build, "build.ninja")
    if os.path.exists(ninja):
        with open(ninja, encoding="utf-8") as f:
            for line in f:
                if line.startswith("build tests/%s " % binary) or line.startswith("build tests/%s:" % binary):
                    return linked_libraries(line)
        sys.exit("no link of tests/%s in %s" % (binary, ninja))
    link = os.path.join(build, "tests", "CMakeFiles", binary + ".dir", "link.txt")
    if not os.path.exists(link):
        sys.exit("no link of tests/%s in %s: neither build.ninja nor %s" % (binary, build, link))
    with open(link, encoding="utf-8") as f:
        return linked_libraries(f.read())


def main():
    listing = "--list" in sys.argv and not VALUES
    build = next((a for a in sys.argv[1:] if not a.startswith("--")), None)
    chara_h = strip_comments(read("objects/chara.h"))
    base_h = strip_comments(read("objects/object_base.h"))
    fields_members = data_members(class_body(chara_h, r"struct\s+CHARAFIELDS\b[^;{]*\{"), True)
    base_members = data_members(class_body(base_h, r"class\s+cGameObject\b[^;{]*\{"), False)
    chara_members = data_members(class_body(chara_h, r"class\s+cChara\b[^;{]*\{"), False)
    fields = {n for n, _ in fields_members} | {n for n, _ in base_members}
    base_fields = {n for n, _ in base_members}
    objects, charas = object_classes()

    bases = re.search(r"class\s+cChara\s*:([^{]*)\{", chara_h).group(1)
    public_members = [n for n, p in base_members if p]
    if re.search(r"public\s+CHARAFIELDS", bases):
        public_members += [n for n, p in fields_members if p]
    public_members += [n for n, p in chara_members if p]
    # further public bases of cChara declared in objects/ headers count with their public members
    for base in re.findall(r"public\s+(\w+)", bases):
        if base in ("cGameObject", "CHARAFIELDS"):
            continue
        for path in source_files({"objects"}):
            text = strip_comments(read(path))
            if re.search(r"(class|struct)\s+" + base + r"\b[^;{]*\{", text):
                is_struct = re.search(r"struct\s+" + base + r"\b", text) is not None
                body = class_body(text, r"(?:class|struct)\s+" + base + r"\b[^;{]*\{")
                public_members += [n for n, p in data_members(body, is_struct) if p]
                break

    heading("writes into another object's chara fields:")
    for folder in ("play", "flow", "objects"):
        total = 0
        for path in source_files({folder}):
            writes = foreign_writes(strip_comments(read(path)), fields, base_fields, objects, charas)
            total += len(writes)
            if listing:
                for number, field in writes:
                    print("    %s:%d %s" % (path, number, field))
        count("chara-field-writes." + folder, "  %-8s %d" % (folder + "/", total), total)
    count("public-members.cChara", "public data members of cChara: %d" % len(public_members), len(public_members))
    if listing:
        print("    " + " ".join(public_members))
    for name, header in OWN_MEMBER_CLASSES:
        members = own_members(name, header)
        public = [n for n, p in members if p]
        count("public-members." + name, "public data members of %s: %d of %d" % (name, len(public), len(members)),
              len(public))
        if listing:
            print("    " + " ".join(public))
    for header in ("play/play_scene.h", "play/play_stage_access.h"):
        found = len(includers(header))
        count("includers." + header, "direct includers of %s: %d" % (header, found), found)
    decisions = data_decisions()
    count("data-box-thread-message-calls", "box, thread and message calls in data/: %d" % len(decisions),
          len(decisions))
    if listing:
        for path, number, name in decisions:
            print("    %s:%d %s" % (path, number, name))
    heading("names of g_StdSurface / of the other program-wide surfaces and fonts:")
    for folder in ("objects", "flow", "play", "scenes"):
        standard, other = named({folder}, "g_StdSurface"), named({folder}, GLOBAL_SURFACES)
        line = "  %-8s %d / %d" % (folder + "/", standard, other)
        count("std-surface-names." + folder, line, standard)
        count("other-surface-names." + folder, None, other)
    asks = named({"objects", "flow", "play"}, BACK_END_QUESTIONS)
    count("back-end-question-asks", "asks of ScalesAndMirrorsWhileDrawing or TintsWhileDrawing: %d" % asks, asks)
    copies = named({"objects", "flow", "play"}, COPIES_QUESTION)
    count("copies-question-asks", "asks of whether the device draws from copies (bFromCopies): %d" % copies, copies)
    kinds_named, kind_tables = command_kind_places()
    count("command-kinds-in-data-outside-table",
          "command kinds named in data/ outside its kind table: %d" % kinds_named, kinds_named)
    count("command-kind-tables.flow", "command kind tables in flow/: %d" % kind_tables, kind_tables)
    scene_tests = play_scene_test_files()
    count("play-scene-test-files",
          "files of tests/objects and tests/flow that build a cPlayScene: %d" % len(scene_tests), len(scene_tests))
    if listing:
        for path in scene_tests:
            print("    " + path)
    if build:
        heading("libraries of ours a test binary links (of them above flow/):")
        for binary in ("test_objects", "test_flow"):
            libraries = test_libraries(build, binary)
            above = [name for name in libraries if name in ABOVE_FLOW]
            count("test-libraries-above-flow." + binary, "  %-13s %d (%d)" % (binary, len(libraries), len(above)),
                  len(above))
            if listing:
                print("    " + " ".join(libraries))
        heading("program-wide objects a floor takes:")
        for floor, names in wide_objects_taken(build).items():
            count("wide-objects-taken." + floor, "  %-8s %d" % (floor + "/", len(names)), len(names))
            if listing and names:
                print("    " + " ".join(names))

if __name__ == "__main__":
    main()
