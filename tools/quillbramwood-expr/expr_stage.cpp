/*
 * Builds the fixed starting state every case runs on and reads it back as named text values. The
 * constructor makes a play scene over one idle input and registers it as g_lpPlayScene. It resets
 * the shared save and stage globals, seeds the C generator and places three charas in the scene,
 * the first aiming at the second and the third as player 1. Setters change values by name, and
 * Snapshot lists every watched value in a fixed order so two snapshots can be compared line by
 * line. The destructor frees the charas before the scene they were placed in.
 */
#include "tools/quillbramwood-expr/expr_stage.h"

#include <cstdio>
#include <cstdlib>

#include "data/save_data.h"
#include "data/stage_data.h"
#include "flow/expression.h"
#include "objects/status_values.h"
#include "objects/time_limit.h"

namespace {

// This matches NamedStatus, which asks for variable numbers 1 to 8.
constexpr int kCharaVariables = 9;

std::unique_ptr<cChara> MakeChara()
{
    auto chara = std::make_unique<cChara>();
    chara->m_Def.Reset();
    chara->m_Def.m_nMaxHp = 100;
    chara->m_Def.m_nMaxSp = 50;
    chara->SetHp(100);
    chara->SetSp(50);
    chara->ResetVariables(kCharaVariables);
    return chara;
}

// The field of a status by its name in the expressions.
STATUSFIELD NamedStatus(cChara& chara, int name)
{
    // Names 0 to 7 are chara variables 1 to 8. Name 8 and above map onto consecutive STATUS values
    // from STATUS_HP, so name 9 is STATUS_HP + 1 with index 0.
    if (name < 8) return CharaStatusField(chara, STATUS_VARIABLE, name + 1);
    return CharaStatusField(chara, name - 8 + STATUS_HP, 0);
}

// The match is exact and case-sensitive; -1 means the name is not a status name.
int FindStatusName(const std::string& name)
{
    for (int i = 0; i < kCodeStatusCount; ++i)
        if (name == g_CodeStatusNames[i]) return i;
    return -1;
}

std::string Text(int value) { return std::to_string(value); }

// %.17g prints enough digits that two different doubles never give the same text, so the diff
// catches a change in the last bit.
std::string Text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Joins timer, length and change into one value, so a change to any part shows as one entry.
std::string GaugeText(const GAUGE& gauge)
{
    return Text(gauge.nTimer) + "/" + Text(gauge.nLength) + "/" + Text(gauge.dChange);
}

}  // namespace

cExprStage::cExprStage()
    : m_lpScene(std::make_unique<cPlayScene>(m_Inputs, g_GameStageState)), m_lpMy(MakeChara()), m_lpTarget(MakeChara()), m_lpPlayer(MakeChara())
{
    // The global is set first, and each new case's stage replaces it.
    g_lpPlayScene = m_lpScene.get();
    m_lpScene->ResetStageVars();
    m_lpScene->TimeLimit().m_nTimeLeft = 100;
    m_lpScene->TimeLimit().m_bNoTimeLimit = 0;
    m_lpScene->ClearStatusChanged();
    // These are process-wide globals, so every case resets them here instead of inheriting the
    // previous case's values.
    g_SaveData.m_Variables.assign(kCommonVariables, 0);
    g_SaveData.m_nScore = 0;
    g_SaveData.m_nLives = 3;
    g_StageData.SetSpeedLevel(1);
    g_StageData.m_bAutoScrollX = g_StageData.m_bAutoScrollY = 0;
    g_StageData.m_nAutoScrollSpeedX = g_StageData.m_nAutoScrollSpeedY = 0;
    for (cChara* chara : {m_lpMy.get(), m_lpTarget.get(), m_lpPlayer.get()}) chara->PlaceIn(*m_lpScene);
    m_lpMy->AimAt(m_lpTarget.get());
    m_lpScene->m_lpPlayerOne = m_lpPlayer.get();
    // Every case draws the same sequence unless a "seed" line reseeds it.
    srand(1);
}

cExprStage::~cExprStage()
{
    // The charas were placed in the scene, so player 1's pointer is cleared and the charas are
    // freed before the scene.
    m_lpScene->m_lpPlayerOne = nullptr;
    m_lpMy.reset();
    m_lpTarget.reset();
    m_lpPlayer.reset();
    m_lpScene.reset();
}

cChara* cExprStage::CharaByName(const std::string& who)
{
    if (who == "my") return m_lpMy.get();
    if (who == "tg") return m_lpTarget.get();
    // "pl" follows the scene's current player 1. After "player none" it is null and the set fails.
    if (who == "pl") return m_lpScene->PlayerOne();
    return nullptr;
}

bool cExprStage::SetCharaValue(const std::string& who, const std::string& name, int value)
{
    cChara* chara = CharaByName(who);
    if (!chara) return false;
    if (name == "invincible") {
        chara->m_Def.m_nInvincible = static_cast<BYTE>(value);
        return true;
    }
    const int status = FindStatusName(name);
    if (status < 0) return false;
    NamedStatus(*chara, status).Write(value);
    return true;
}

bool cExprStage::SetStageValue(const std::string& name, int value)
{
    // atoi gives 0 for a non-number, so "Cx" addresses C0. An index outside the vector is refused.
    if (name.size() > 1 && (name[0] == 'C' || name[0] == 'S')) {
        const int index = std::atoi(name.c_str() + 1);
        const std::size_t count = (name[0] == 'C') ? g_SaveData.m_Variables.size() : m_lpScene->StageVars().size();
        if (index < 0 || index >= static_cast<int>(count)) return false;
        if (name[0] == 'C') g_SaveData.m_Variables[static_cast<std::size_t>(index)] = value;
        else m_lpScene->StageVar(index) = value;
        return true;
    }
    if (name == "time") m_lpScene->TimeLimit().m_nTimeLeft = value;
    else if (name == "notimelimit") m_lpScene->TimeLimit().m_bNoTimeLimit = value;
    else if (name == "scrlx") g_StageData.m_nAutoScrollSpeedX = value;
    else if (name == "scrly") g_StageData.m_nAutoScrollSpeedY = value;
    else if (name == "autoscrollx") g_StageData.m_bAutoScrollX = value;
    else if (name == "autoscrolly") g_StageData.m_bAutoScrollY = value;
    else if (name == "score") g_SaveData.m_nScore = value;
    else if (name == "life") g_SaveData.m_nLives = value;
    else if (name == "substeps") g_StageData.SetSpeedLevel(value);
    else if (name == "seed") srand(static_cast<unsigned int>(value));
    else return false;
    return true;
}

void cExprStage::RemoveTarget()
{
    // Only the aim is cleared and the target chara stays in the scene. Snapshot then leaves out
    // the tg.* values.
    m_lpMy->AimAt(nullptr);
}

bool cExprStage::SetPlayer(const std::string& who)
{
    if (who == "my") m_lpScene->m_lpPlayerOne = m_lpMy.get();
    else if (who == "pl") m_lpScene->m_lpPlayerOne = m_lpPlayer.get();
    else if (who == "none") m_lpScene->m_lpPlayerOne = nullptr;
    else return false;
    return true;
}

void cExprStage::AddChara(std::vector<std::pair<std::string, std::string>>& out, const char* who, const cChara& c) const
{
    const std::string prefix = std::string(who) + ".";
    // The cast is needed because NamedStatus takes a non-const chara; the values are only read
    // here.
    cChara& chara = const_cast<cChara&>(c);
    for (int i = 0; i < kCodeStatusCount; ++i) out.emplace_back(prefix + g_CodeStatusNames[i], Text(NamedStatus(chara, i).Read()));
    out.emplace_back(prefix + "sightdots", Text(c.SightRadius()));
    out.emplace_back(prefix + "decel", Text(c.Deceleration()));
    out.emplace_back(prefix + "hpgauge", GaugeText(c.Gauges().m_HpGauge));
    out.emplace_back(prefix + "spgauge", GaugeText(c.Gauges().m_SpGauge));
}

std::vector<std::pair<std::string, std::string>> cExprStage::Snapshot() const
{
    std::vector<std::pair<std::string, std::string>> out;
    AddChara(out, "my", *m_lpMy);
    // pl values are listed only while the third chara is player 1, so after "player my" the
    // running chara is not listed twice.
    if (m_lpMy->Target()) AddChara(out, "tg", *m_lpTarget);
    if (m_lpScene->PlayerOne() == m_lpPlayer.get()) AddChara(out, "pl", *m_lpPlayer);
    for (std::size_t i = 0; i < g_SaveData.m_Variables.size(); ++i)
        out.emplace_back("C" + std::to_string(i), Text(g_SaveData.m_Variables[i]));
    for (std::size_t i = 0; i < m_lpScene->StageVars().size(); ++i)
        out.emplace_back("S" + std::to_string(i), Text(m_lpScene->StageVar(i)));
    out.emplace_back("time", Text(m_lpScene->TimeLimit().m_nTimeLeft));
    out.emplace_back("scrlx", Text(g_StageData.m_nAutoScrollSpeedX));
    out.emplace_back("scrly", Text(g_StageData.m_nAutoScrollSpeedY));
    out.emplace_back("scrollx.speed", Text(m_lpScene->ScrollX().m_dSpeed));
    out.emplace_back("scrolly.speed", Text(m_lpScene->ScrollY().m_dSpeed));
    out.emplace_back("scrollx.auto", Text(m_lpScene->ScrollX().m_bAuto));
    out.emplace_back("scrolly.auto", Text(m_lpScene->ScrollY().m_bAuto));
    out.emplace_back("score", Text(g_SaveData.m_nScore));
    out.emplace_back("life", Text(g_SaveData.m_nLives));
    out.emplace_back("statuschanged", Text(m_lpScene->StatusChanged()));
    return out;
}
