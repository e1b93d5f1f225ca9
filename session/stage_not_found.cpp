#include "session/stage_not_found.h"

#include <cstdio>

#include "data/data_paths.h"
#include "platform/os/files.h"
#include "platform/os/text.h"
#include "shell/log.h"
#include "shell/path_utils.h"

void ReportStageNotFound(const char* name, const std::string& why, const std::string& whyUtf8, const char* after)
{
    ReportLogBox("「%s」の読み込みに失敗しました！\n%s\nゲームのフォルダ：%s\n"
                 "ステージは番号（_NNN）を除いたファイル名で指定します：data\\stg4\\NAME.stg4 は番号の最も大きい "
                 "data\\stg4\\NAME.stg4_NNN です。",
                 name, why.c_str(), GameFolderCp932().c_str());
    std::fprintf(stderr,
                 "quillbramwood: %s in the game folder %s. A stage is named by its file without the _NNN "
                 "number, relative to the game folder: data/stg4/NAME.stg4 plays the highest "
                 "data/stg4/NAME.stg4_NNN.%s%s\n",
                 whyUtf8.c_str(), GameFolderUtf8().c_str(), after && *after ? " " : "", after ? after : "");
    std::fflush(stderr);
}

void ReportStageNotFound(const char* name, const char* after)
{
    char numbered[MAX_PATH];
    ChangeExtension(numbered, name, g_DataExts[1]);
    const std::string candidates = std::string(numbered) + "_000.." + numbered + "_999";
    const std::string nameUtf8 = plat::Cp932ToUtf8(name);
    const bool exists = GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
    const std::string aboutName = exists ? std::string("（") + name + " は番号の付いたステージファイルではありません）"
                                         : std::string("、") + name;
    const std::string aboutNameUtf8 =
        exists ? " (" + nameUtf8 + " is there, but is not a numbered stage file)" : " or " + nameUtf8;
    ReportStageNotFound(name, "探したファイル：" + candidates + aboutName,
                        "no stage file " + plat::Cp932ToUtf8(candidates) + aboutNameUtf8, after);
}
