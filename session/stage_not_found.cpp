/*
 * Builds the message for a stage name that matches no numbered stage file and sends it to a box,
 * the report and standard error. The three-argument ReportStageNotFound works out the numbered
 * candidate range and whether the name itself exists, and turns that into a Japanese and an
 * English reason. It passes both to the five-argument form, which writes every path with the
 * separators of the place where the stage was named. That form takes the box language from
 * g_SystemIni.English and always writes the English reason to standard error.
 */
#include "session/stage_not_found.h"

#include <cctype>
#include <cstdio>

#include "data/data_paths.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/os/text.h"
#include "shell/error_box.h"
#include "shell/format.h"
#include "shell/log.h"
#include "shell/path_utils.h"
#include "shell/system_ini.h"

namespace {

// The path with each separator the place's own: '/' on the command line, '\' in System.ini
// and at a world-map point (double-byte characters, whose second byte may be 0x5C, kept).
std::string InPlaceForm(const std::string& path, eStagePlace place)
{
    const char separator = place == STAGEPLACE_COMMAND_LINE ? '/' : '\\';
    std::string shown = path;
    // Steps by CP932 character length, so a two-byte character moves i by 2. Only lead bytes and
    // single-byte characters are compared, and a trail byte of 0x5C is never rewritten.
    for (std::size_t i = 0; i < shown.size(); i += plat::Cp932CharLength(shown, i))
        if (shown[i] == '/' || shown[i] == '\\') shown[i] = separator;
    return shown;
}

// How a stage is named in the place, in Japanese and in English.
struct NAMINGADVICE {
    const char* japanese;
    const char* english;
};

NAMINGADVICE NamingAdvice(eStagePlace place)
{
    switch (place) {
    case STAGEPLACE_COMMAND_LINE:
        return {"ステージは番号（_NNN）を除いたファイル名で指定します：data/stg4/NAME.stg4 は番号の最も大きい "
                "data/stg4/NAME.stg4_NNN です。",
                "A stage is named by its file without the _NNN number, relative to the game folder: data/stg4/NAME.stg4 "
                "plays the highest data/stg4/NAME.stg4_NNN."};
    case STAGEPLACE_SYSTEM_INI:
        return {"ステージは番号（_NNN）を除いたファイル名で指定します。System.ini ではフォルダを \\ で区切ります（/ "
                "から後はコメントです）：FreeStage=data\\stg4\\NAME.stg4 は番号の最も大きい data\\stg4\\NAME.stg4_NNN です。",
                "A stage is named by its file without the _NNN number, relative to the game folder, with backslashes "
                "between folders in System.ini (a / starts a comment there): FreeStage=data\\stg4\\NAME.stg4 plays the "
                "highest data\\stg4\\NAME.stg4_NNN."};
    // The world map, like any value not listed, falls through to the backslash advice below.
    case STAGEPLACE_WORLD_MAP: break;
    }
    return {"ステージは番号（_NNN）を除いたファイル名で指定します：data\\stg4\\NAME.stg4 は番号の最も大きい "
            "data\\stg4\\NAME.stg4_NNN です。",
            "A stage is named by its file without the _NNN number, relative to the game folder: data\\stg4\\NAME.stg4 "
            "plays the highest data\\stg4\\NAME.stg4_NNN."};
}

// Upper-cases only the first byte, so the lower-case English reason starts a sentence in the box.
// The unsigned char cast keeps toupper's argument in range for bytes above 0x7F.
std::string Capitalised(std::string text)
{
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

void ReportStageNotFound(const char* name, eStagePlace place, const std::string& why, const std::string& whyEnglish,
                         const char* after)
{
    const NAMINGADVICE advice = NamingAdvice(place);
    const std::string shown = InPlaceForm(name, place);
    const bool english = g_SystemIni.English != 0;
    std::string text;
    if (english)
        FormatString(text, "The stage \"%s\" could not be read!\n%s.\nGame folder: %s\n%s", shown.c_str(),
                     Capitalised(whyEnglish).c_str(), GameFolderCp932().c_str(), advice.english);
    else
        FormatString(text, "「%s」の読み込みに失敗しました！\n%s\nゲームのフォルダ：%s\n%s", shown.c_str(), why.c_str(),
                     GameFolderCp932().c_str(), advice.japanese);
    // The box is shown only when ReportLogEcho returns true; the standard-error line below is
    // written either way.
    if (ReportLogEcho("%s", text.c_str())) ShowMessageBox(text.c_str(), english ? "Error" : "エラー", MB_OK);
    // The English reason is converted from CP932 to UTF-8. `after` gets a separating blank only
    // when it is non-empty, and a null `after` is written as nothing.
    std::fprintf(stderr, "quillbramwood: %s in the game folder %s. %s%s%s\n", plat::Cp932ToUtf8(whyEnglish).c_str(),
                 GameFolderUtf8().c_str(), advice.english, after && *after ? " " : "", after ? after : "");
    std::fflush(stderr);
}

void ReportStageNotFound(const char* name, eStagePlace place, const char* after)
{
    char numbered[MAX_PATH];
    // The name's extension is replaced by g_DataExts[1]; for example data/stg4/A.stg4 gives the
    // range data/stg4/A.stg4_000..data/stg4/A.stg4_999.
    ChangeExtension(numbered, name, g_DataExts[1]);
    const std::string shown = InPlaceForm(name, place);
    const std::string base = InPlaceForm(numbered, place);
    const std::string candidates = base + "_000.." + base + "_999";
    // The name as given, not its place form, is tested. If anything exists there (a file or a
    // folder), the message says it is present but not numbered; otherwise the candidates and the
    // name itself are all reported missing.
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES)
        ReportStageNotFound(name, place,
                            "探したファイル：" + candidates + "（" + shown + " は番号の付いたステージファイルではありません）",
                            "no stage file " + candidates + " (" + shown + " is there, but is not a numbered stage file)",
                            after);
    else
        ReportStageNotFound(name, place, "探したファイル：" + candidates + "、" + shown,
                            "no stage file " + candidates + " or " + shown, after);
}
