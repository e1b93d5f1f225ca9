#include "data/system_data.h"

#include "data/database.h"

cSystemData::cSystemData()
{
    SetDefaults();
}

void cSystemData::Read(cDataReader& reader)
{
    cDataRecord::Read(reader);
    if (reader.Version() < kDataVersion) Upgrade(reader.Version());
    ClampScreenBgm();
    // The editor always writes every menu's items and all the texts; lists shorter than that
    // leave a menu or a question with nothing to show, so the file is damaged.
    if (reader.Failed()) return;
    if (m_TitleMenu.empty() || m_StoryMenu.empty() || m_OptionMenu.empty()) reader.Fail("a menu has no items");
    else if (m_Texts.size() < kSystemTexts) reader.Fail("the text list has fewer than 28 texts");
}

void cSystemData::Write(cDataWriter& writer)
{
    ClampScreenBgm();
    cDataRecord::Write(writer);
}

void cSystemData::ClampScreenBgm()
{
    const DWORD records = static_cast<DWORD>(g_Database.m_Bgms.size());
    for (int& number : m_ScreenBgm) {
        if (static_cast<DWORD>(number) >= records) number = 0;
    }
}

int cSystemData::CountModeFlags(int mode)
{
    const cModeResultData& result = m_ModeResults.At(mode);
    if (!result.m_bEnabled) return 0;
    int count = 0;
    for (BYTE flag : result.m_ValueFlags) count += flag ? 1 : 0;
    return count;
}
