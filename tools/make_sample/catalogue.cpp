#include "catalogue.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace sample {
namespace {

using Levels = std::vector<std::pair<std::string, std::string>>;

std::vector<TraitSpec> jobTable()
{
    return {
        {"1", "斗士", "doushi.png", "斗士获得额外生命值，在前排承受伤害。",
            Levels{{"2", "斗士获得350点生命值"}, {"4", "斗士获得650点生命值"}, {"6", "斗士获得1000点生命值"}}},
        {"2", "刺客", "cike.png", "战斗开始时，刺客跃向距离最远的敌人，并获得额外暴击伤害。",
            Levels{{"2", "暴击伤害提升30%"}, {"4", "暴击伤害提升60%"}, {"6", "暴击伤害提升100%"}}},
        {"3", "法师", "fashi.png", "法师获得法术强度，技能伤害随之提升。",
            Levels{{"3", "法师获得30点法术强度"}, {"6", "法师获得70点法术强度"}, {"9", "法师获得120点法术强度"}}},
        {"4", "游侠", "youxia.png", "每过3秒，游侠有一定几率使自己的攻击速度翻倍，持续3秒。",
            Levels{{"2", "35%的几率"}, {"4", "70%的几率"}}},
        {"5", "守护者", "shouhu.png", "战斗开始时，守护者为相邻的友军提供护甲。",
            Levels{{"2", "相邻友军获得25点护甲"}, {"4", "相邻友军获得50点护甲"}, {"6", "全体友军获得50点护甲"}}},
        {"6", "神射手", "shenshe.png", "神射手的攻击会弹射到附近的敌人身上，造成部分伤害。",
            Levels{{"2", "弹射1次"}, {"4", "弹射2次"}, {"6", "弹射3次，伤害提升"}}},
        {"7", "剑客", "jianke.png", "剑客每次攻击叠加攻击速度，最多叠加8层。",
            Levels{
                {"2", "每层8%攻击速度"}, {"4", "每层14%攻击速度"}, {"6", "每层20%攻击速度"}, {"8", "每层28%攻击速度"}}},
        {"8", "秘术师", "mishu.png", "全体友军获得魔法抗性。",
            Levels{{"2", "全体友军获得30点魔法抗性"}, {"4", "全体友军获得75点魔法抗性"}}},
        {"9", "宗师", "zongshi.png", "宗师每次施放技能后，获得护甲和魔法抗性。",
            Levels{{"2", "获得15点双抗"}, {"4", "获得30点双抗"}, {"6", "获得50点双抗"}}},
        {"10", "独行者", "duxing.png", "独行者在身边没有友军时，造成的伤害提升。", Levels{{"1", "伤害提升40%"}}},
    };
}

std::vector<TraitSpec> raceTable()
{
    return {
        {"1", "玄甲", "xuanjia.png", "战斗开始时，玄甲英雄获得一层护盾。",
            Levels{{"2", "护盾值为250"}, {"4", "护盾值为600"}}},
        {"2", "灵狐", "linghu.png", "灵狐英雄的技能会标记敌人，被标记的敌人受到的伤害提升。",
            Levels{{"3", "受到的伤害提升15%"}, {"5", "受到的伤害提升35%"}}},
        {"3", "星川", "xingchuan.png", "每过3秒，星川英雄回复法力值。",
            Levels{{"2", "回复10点法力值"}, {"4", "回复20点法力值"}, {"6", "回复30点法力值"}, {"8", "回复50点法力值"}}},
        {"4", "赤焰", "chiyan.png", "赤焰英雄的攻击会点燃目标，每秒造成其最大生命值一定比例的真实伤害。",
            Levels{{"3", "每秒2%最大生命值"}, {"6", "每秒4%最大生命值"}}},
        {"5", "寒霜", "hanshuang.png", "战斗开始时，寒霜英雄周围的敌人被冰冻。",
            Levels{{"2", "冰冻1.5秒"}, {"4", "冰冻3秒"}}},
        {"6", "幽影", "youying.png", "幽影英雄的生命值首次低于一半时进入隐身状态。",
            Levels{{"2", "隐身1.5秒"}, {"4", "隐身3秒，并获得40%攻击速度"}}},
        {"7", "天机", "tianji.png", "天机英雄每次施放技能后，为全队提供法术强度。",
            Levels{{"2", "全队获得5点法术强度"}, {"3", "全队获得10点法术强度"}, {"5", "全队获得20点法术强度"}}},
        {"8", "龙裔", "longyi.png", "龙裔英雄获得额外生命值，并免疫第一次受到的控制。",
            Levels{{"3", "获得300点生命值"}, {"5", "获得700点生命值"}}},
        {"9", "月华", "yuehua.png", "每过4秒，月华英雄治疗生命值最低的友军。",
            Levels{{"2", "治疗150点生命值"}, {"4", "治疗350点生命值"}}},
        {"10", "雷鸣", "leiming.png", "雷鸣英雄的每第三次攻击会召唤雷电，对目标周围的敌人造成魔法伤害。",
            Levels{{"2", "造成80点魔法伤害"}, {"4", "造成200点魔法伤害"}}},
        {"11", "孤星", "guxing.png", "孤星英雄在相邻格子没有友军时，造成的伤害翻倍。", Levels{{"1", "伤害翻倍"}}},
        {"12", "浪客", "langke.png", "每场战斗胜利后，浪客有几率掉落金币。",
            Levels{{"2", "30%的几率掉落1枚金币"}, {"4", "60%的几率掉落2枚金币"}}},
    };
}

std::vector<ChampionSpec> championTable()
{
    using Ids = std::vector<std::string>;
    return {
        {"1", "铁壁卫士", "岩铠", 1, Ids{"1"}, Ids{"5"}, "坚岩壁垒",
            "岩铠获得一个护盾，持续4秒，护盾值为250/350/500。"},
        {"2", "林间狐影", "阿琳", 1, Ids{"2"}, Ids{"2"}, "狐影突袭",
            "阿琳冲向生命值最低的敌人，造成200/300/450点物理伤害。"},
        {"3", "星河学徒", "诺瓦", 1, Ids{"3"}, Ids{"3"}, "星光弹",
            "诺瓦向目标发射一枚星光弹，造成180/270/400点魔法伤害。"},
        {"4", "烈焰枪手", "焰翎", 1, Ids{"4"}, Ids{"6"}, "爆燃射击",
            "焰翎的下一次攻击造成额外150/225/350点魔法伤害并点燃目标。"},
        {"5", "霜原猎人", "寒鸦", 1, Ids{"5"}, Ids{"4"}, "寒霜箭",
            "寒鸦射出一支寒霜箭，减少目标40%攻击速度，持续3秒。"},
        {"6", "夜行者", "墨瞳", 1, Ids{"6"}, Ids{"2"}, "暗影步", "墨瞳闪现到目标背后，造成220/330/500点物理伤害。"},
        {"7", "机关学士", "巧工", 1, Ids{"7"}, Ids{"8"}, "机关炮台",
            "巧工放置一个炮台，每秒造成60/90/140点魔法伤害，持续4秒。"},
        {"8", "龙血战士", "赫刃", 1, Ids{"8"}, Ids{"1"}, "龙血狂怒",
            "赫刃回复250/350/500点生命值，并获得30%攻击速度。"},
        {"9", "月影游侠", "霜月", 1, Ids{"9", "3"}, Ids{"4"}, "月影连射",
            "霜月快速射出三支箭，每支造成80/120/180点物理伤害。"},
        {"10", "雷鼓使者", "鸣雷", 1, Ids{"10"}, Ids{"1"}, "雷鼓震地",
            "鸣雷重击地面，眩晕周围敌人1.5秒并造成150/225/350点魔法伤害。"},
        {"11", "流浪剑士", "孤舟", 1, Ids{"12"}, Ids{"7"}, "孤舟一击",
            "孤舟对目标造成自身攻击力180%/200%/230%的物理伤害。"},
        {"12", "古盾守卫", "石卫", 1, Ids{"1"}, Ids{"1"}, "古盾冲撞",
            "石卫冲向敌人，击退目标并造成120/180/270点魔法伤害。"},
        {"13", "狐火术士", "灵火", 1, Ids{"2"}, Ids{"3"}, "狐火",
            "灵火召唤三团狐火，分别飞向随机敌人，每团造成90/135/200点魔法伤害。"},

        {"14", "星辰射手", "星弩", 2, Ids{"3"}, Ids{"6"}, "星辰弩箭",
            "星弩射出一支贯穿弩箭，对一条直线上的敌人造成250/375/550点物理伤害。"},
        {"15", "炽炎武僧", "炎拳", 2, Ids{"4"}, Ids{"9"}, "炎拳连打",
            "炎拳对目标连续出拳，总共造成300/450/675点物理伤害。"},
        {"16", "冰晶巫女", "凝霜", 2, Ids{"5"}, Ids{"8"}, "冰晶护罩", "凝霜为生命值最低的友军提供300/450/650点护盾。"},
        {"17", "暗夜刀锋", "夜刃", 2, Ids{"6"}, Ids{"7"}, "月下斩", "夜刃斩击面前的敌人，造成220/330/500点物理伤害。"},
        {"18", "齿轮骑士", "铁轮", 2, Ids{"7"}, Ids{"5"}, "齿轮盾", "铁轮举起齿轮盾，3秒内受到的伤害减少40%/50%/60%。"},
        {"19", "月下舞者", "月舞", 2, Ids{"9"}, Ids{"7"}, "月光回旋",
            "月舞旋转一周，对周围敌人造成200/300/450点魔法伤害。"},
        {"20", "雷霆之锤", "霆锤", 2, Ids{"10"}, Ids{"5"}, "雷霆一击",
            "霆锤砸向地面，对周围敌人造成180/270/400点魔法伤害并减速。"},
        {"21", "玄甲枪卫", "长戟", 2, Ids{"1"}, Ids{"7"}, "长戟横扫",
            "长戟横扫前方，造成自身攻击力150%/160%/180%的物理伤害。"},
        {"22", "灵狐之翼", "翎羽", 2, Ids{"2", "3"}, Ids{"4"}, "羽刃风暴",
            "翎羽向周围射出羽刃，每片造成60/90/140点物理伤害。"},
        {"23", "赤焰祭司", "焚心", 2, Ids{"4"}, Ids{"3"}, "焚心之火",
            "焚心在目标处引爆火焰，造成250/375/550点魔法伤害。"},
        {"24", "龙鳞猎手", "鳞弓", 2, Ids{"8"}, Ids{"6"}, "龙鳞箭",
            "鳞弓的箭矢会穿透目标，对后方敌人造成200/300/450点物理伤害。"},
        {"25", "疾风浪客", "疾风", 2, Ids{"12"}, Ids{"2"}, "疾风斩",
            "疾风冲刺穿过敌人，对路径上的敌人造成230/345/520点物理伤害。"},

        {"26", "星界织梦者", "梦璃", 3, Ids{"3"}, Ids{"8"}, "织梦", "梦璃使两名敌人陷入沉睡2/2.5/3秒。"},
        {"27", "霜语者", "冰魄", 3, Ids{"5"}, Ids{"3"}, "冰魄风暴",
            "冰魄召唤冰风暴，3秒内对范围内敌人造成450/650/1000点魔法伤害。"},
        {"28", "影之舞者", "魅影", 3, Ids{"6"}, Ids{"2"}, "影舞",
            "魅影留下一个影子并跃向目标，造成350/500/750点物理伤害。"},
        {"29", "天机神匠", "千机", 3, Ids{"7"}, Ids{"9"}, "千机变",
            "千机召唤机械臂抓取最远的敌人，造成300/450/700点魔法伤害。"},
        {"30", "月华祭司", "望舒", 3, Ids{"9"}, Ids{"8"}, "望月祷言", "望舒治疗全体友军150/225/350点生命值。"},
        {"31", "雷霆射手", "雷羽", 3, Ids{"10"}, Ids{"6"}, "雷羽箭",
            "雷羽的箭矢在敌人之间弹射4次，每次造成150/225/350点魔法伤害。"},
        {"32", "赤焰狂战士", "怒焰", 3, Ids{"4"}, Ids{"1"}, "怒焰旋风",
            "怒焰旋转斧头，4秒内对周围敌人造成400/600/900点物理伤害。"},
        {"33", "玄甲统领", "重岳", 3, Ids{"1"}, Ids{"5"}, "重岳号令", "重岳嘲讽周围敌人2秒，并获得50/80/120点护甲。"},
        {"34", "灵狐剑姬", "绯樱", 3, Ids{"2"}, Ids{"7"}, "樱落", "绯樱连续突刺三次，每次造成120/180/270点物理伤害。"},
        {"35", "龙裔术士", "龙吟", 3, Ids{"8"}, Ids{"3"}, "龙吟咆哮",
            "龙吟向前方喷吐龙息，造成400/600/900点魔法伤害。"},
        {"36", "逐星游侠", "逐星", 3, Ids{"3"}, Ids{"4"}, "逐星箭雨",
            "逐星向一片区域射出箭雨，造成300/450/675点物理伤害。"},
        {"37", "浪迹剑豪", "无锋", 3, Ids{"12"}, Ids{"7"}, "无锋剑意",
            "无锋拔剑斩出剑气，对一条直线上的敌人造成320/480/720点物理伤害。"},

        {"38", "寒冰女王", "雪姬", 4, Ids{"5"}, Ids{"4"}, "极寒", "雪姬射出一支冰箭，冰冻第一个命中的敌人2/2.5/5秒。"},
        {"39", "暗影领主", "夜魇", 4, Ids{"6"}, Ids{"3"}, "暗影降临",
            "夜魇在敌人中间降下暗影，造成500/750/2000点魔法伤害。"},
        {"40", "机械巨像", "钢擎", 4, Ids{"7"}, Ids{"1"}, "钢铁洪流",
            "钢擎冲向敌群，击飞路径上的敌人并造成300/450/1200点魔法伤害。"},
        {"41", "月神之子", "银弦", 4, Ids{"9"}, Ids{"6"}, "银月之弦",
            "银弦射出满月之箭，对目标造成自身攻击力300%/350%/800%的物理伤害。"},
        {"42", "龙炎骑士", "炎龙", 4, Ids{"8", "4"}, Ids{"5"}, "龙炎冲锋",
            "炎龙化身火龙冲锋，对路径上的敌人造成400/600/1500点魔法伤害。"},
        {"43", "星辰之剑", "星陨", 4, Ids{"3"}, Ids{"7"}, "星陨斩",
            "星陨跃起斩落，对目标周围造成450/675/1800点物理伤害。"},
        {"44", "雷神之怒", "震霆", 4, Ids{"10"}, Ids{"9"}, "万雷天降",
            "震霆召唤雷暴，随机击中敌人5/6/10次，每次造成150/225/600点魔法伤害。"},
        {"45", "灵狐女王", "九尾", 4, Ids{"2"}, Ids{"8"}, "九尾魅惑", "九尾魅惑一名敌人2/2.5/4秒，并偷取其法力值。"},
        {"46", "玄甲神射", "铁弦", 4, Ids{"1"}, Ids{"6"}, "玄甲穿心",
            "铁弦射出重箭，造成400/600/1600点物理伤害并击退目标。"},
        {"47", "流云浪客", "流云", 4, Ids{"12"}, Ids{"2", "7"}, "流云剑舞",
            "流云在敌人之间穿梭，攻击5/6/10次，每次造成自身攻击力100%的物理伤害。"},

        {"48", "孤星帝王", "孤皇", 5, Ids{"11"}, Ids{"9"}, "帝王之怒", "孤皇召唤三名卫兵，卫兵击退并眩晕前方的敌人。"},
        {"49", "永冬之主", "冰皇", 5, Ids{"5"}, Ids{"1"}, "永冬降临", "冰皇冻结全场敌人2/3/8秒。"},
        {"50", "星川之神", "璇玑", 5, Ids{"3", "7"}, Ids{"3"}, "星轨",
            "璇玑召唤星轨环绕自身，每秒对周围敌人造成250/375/2000点魔法伤害。"},
        {"51", "远古巨龙", "苍龙", 5, Ids{"8"}, Ids{"10"}, "苍龙灭世",
            "苍龙升空后俯冲，对大片区域造成600/900/9999点魔法伤害。"},
        {"52", "月之女神", "嫦曦", 5, Ids{"9"}, Ids{"3"}, "月华倾泻",
            "嫦曦召唤月光，治疗友军并对敌人造成400/600/3000点魔法伤害。"},
        {"53", "无相刺客", "无相", 5, Ids{"6"}, Ids{"2"}, "无相杀", "无相隐身并对生命值最低的三名敌人造成致命一击。"},
        {"54", "雷霆之王", "霆王", 5, Ids{"10"}, Ids{"6", "9"}, "雷霆审判",
            "霆王向目标射出雷霆，弹射至所有敌人，每次造成300/450/2500点魔法伤害。"},
        {"55", "赤焰君王", "焱帝", 5, Ids{"4"}, Ids{"9", "5"}, "焚天",
            "焱帝召唤陨火，对范围内敌人造成500/750/4000点魔法伤害并点燃。"},
    };
}

ItemSpec base(std::string id, std::string name, std::string effect)
{
    return {std::move(id), "1", std::move(name), std::move(effect), "", "0"};
}

ItemSpec combined(
    std::string id, std::string formula, std::string name, std::string effect, std::optional<std::string> jobId = "0")
{
    return {std::move(id), "2", std::move(name), std::move(effect), std::move(formula), std::move(jobId)};
}

std::vector<ItemSpec> itemTable()
{
    const std::optional<std::string> none;
    return {
        // Left-overs of earlier seasons that the client drops: one of them repeats a live recipe, so
        // a client that forgets the exclusion finds the wrong item first.
        {"201", "4", "试炼之书", "旧赛季装备，本赛季不再掉落。", "", "0"},
        {"212", "4", "神秘宝箱", "旧赛季装备，本赛季不再掉落。", "", none},
        base("301", "锋锐长剑", "+10攻击力"),
        base("302", "轻灵短弓", "+10%攻击速度"),
        base("303", "奥术法杖", "+10法术强度"),
        base("304", "蓝晶泪滴", "+15初始法力值"),
        base("305", "锁子软甲", "+20护甲"),
        base("306", "抗魔斗篷", "+20魔法抗性"),
        base("307", "巨人腰带", "+150生命值"),
        base("308", "格斗手套", "+10%暴击几率和闪避几率"),
        base("309", "金色锅铲", "可以与其他基础装备合成纹章"),
        combined("317", "301,302", "旧版疾风长刃", "旧赛季装备，本赛季不再掉落。"),

        combined("310", "301,301", "破军巨刃", "攻击力额外提升30%"),
        combined("311", "301,302", "疾风长刃", "每次攻击叠加5%攻击速度"),
        combined("312", "301,303", "炽魂法剑", "造成伤害时回复等同于25%伤害值的生命值"),
        combined("313", "301,304", "灵枢之刃", "每次攻击额外回复8点法力值"),
        combined("314", "301,305", "守誓之剑", "战斗开始时获得300点护盾"),
        combined("315", "301,306", "噬魔刀", "攻击造成额外40点魔法伤害"),
        combined("316", "301,307", "巨力战锤", "攻击命中时有20%几率眩晕目标1秒"),
        combined("318", "301,308", "无尽锋刃", "暴击伤害提升50%"),
        combined("319", "301,309", "斗士纹章", "携带者成为斗士", "1"),
        combined("320", "302,302", "连珠快弩", "攻击速度提升50%", none),
        combined("321", "302,303", "奇幻法弓", "每次攻击附带40点魔法伤害"),
        combined("322", "302,304", "震荡之弦", "每第三次攻击对周围敌人造成70点魔法伤害"),
        combined("323", "302,305", "坚韧护腕", "受到攻击时提升攻击速度"),
        combined("325", "302,306", "疾行斗篷", "闪避几率提升20%"),
        combined("326", "302,307", "狂热战鼓", "相邻友军获得15%攻击速度"),
        combined("327", "302,308", "穿云箭", "攻击距离提升1格"),
        combined("328", "302,309", "游侠纹章", "携带者成为游侠", "4"),
        combined("329", "303,303", "灭世之冠", "法术强度提升50%"),
        combined("330", "303,304", "天启法典", "施放技能后回复20点法力值"),
        combined("332", "303,305", "护法灵甲", "受到伤害时回复法力值"),
        combined("334", "303,306", "离子火花", "附近敌人施放技能时受到魔法伤害"),
        combined("335", "303,307", "炼狱之火", "技能伤害附带灼烧效果"),
        combined("336", "308,303", "珠光护手", "技能可以暴击"),
        combined("338", "303,309", "法师纹章", "携带者成为法师", "3"),
        combined("339", "304,304", "永恒之泉", "每次攻击回复额外法力值"),
        combined("341", "304,305", "冰心圣铠", "降低附近敌人30%攻击速度"),
        combined("343", "304,306", "沉默法冠", "携带者的技能会沉默目标2秒"),
        combined("344", "304,307", "救赎之光", "生命值低于30%时治疗附近友军"),
        combined("345", "304,308", "正义之拳", "获得随机的攻击力和法术强度加成"),
        combined("347", "304,309", "秘术纹章", "携带者成为秘术师", "8"),
        combined("348", "305,305", "荆棘背心", "反弹受到的部分物理伤害", none),
        combined("350", "305,306", "坚岩护符", "同时获得40点护甲和魔法抗性"),
        combined("351", "305,307", "日炎圣盾", "每2秒灼烧附近一名敌人"),
        combined("353", "305,308", "圣盾护符", "战斗开始时获得一个抵挡技能的护盾"),
        combined("354", "305,309", "守护纹章", "携带者成为守护者", "5"),
        combined("356", "306,306", "龙牙", "魔法抗性提升80%"),
        combined("357", "306,307", "灵风披风", "战斗开始时击飞一名敌人"),
        combined("358", "306,308", "静谧斗篷", "战斗开始时降低前方敌人35%攻击速度"),
        combined("359", "306,309", "幻影披风", "战斗开始时获得一次隐身"),
        combined("360", "307,307", "狂徒铠甲", "每秒回复3%最大生命值"),
        combined("361", "307,308", "折戟之锋", "攻击时降低目标50%护甲"),
        combined("362", "307,309", "宗师纹章", "携带者成为宗师", "9"),
        combined("363", "308,308", "窃贼手套", "每回合随机获得两件装备"),
        combined("364", "308,309", "刺客纹章", "携带者成为刺客", "2"),
        combined("365", "309,309", "自然之力", "队伍人口上限加1", none),
    };
}

template <typename Spec>
const Spec* findById(const std::vector<Spec>& list, const std::string& id)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const Spec& spec) { return spec.id == id; });
    return it == list.end() ? nullptr : &*it;
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::logic_error("sample catalogue: " + what);
}

// The set must hold what the rest of the system relies on but never tests.
void check(const SampleCatalogue& catalogue)
{
    std::set<std::string> names;
    for (const ChampionSpec& champion : catalogue.champions) {
        require(names.insert(champion.displayName).second, "display name twice: " + champion.displayName);
        require(champion.displayName.find_first_of(" \t\r\n") == std::string::npos,
            "white space in a display name: " + champion.displayName);
        require(champion.price >= 1 && champion.price <= 5, "price of " + champion.id);
        for (const std::string& id : champion.raceIds)
            require(catalogue.race(id) != nullptr, "unknown origin " + id + " of " + champion.id);
        for (const std::string& id : champion.jobIds)
            require(catalogue.job(id) != nullptr, "unknown class " + id + " of " + champion.id);
    }

    std::set<std::pair<std::string, std::string>> recipes;
    for (const ItemSpec& item : catalogue.items) {
        if (item.type != "2" || isExcludedItemId(item.id))
            continue;
        std::vector<std::string> parts = splitIds(item.formula);
        require(parts.size() == 2, "combined item without two components: " + item.id);
        std::sort(parts.begin(), parts.end());
        require(recipes.insert({parts[0], parts[1]}).second, "recipe twice: " + item.formula);
        if (item.jobId && *item.jobId != "0")
            require(catalogue.job(*item.jobId) != nullptr, "unknown class granted by " + item.id);
    }
    require(recipes.size() == 45, "not all 45 recipes of the nine components");
}

std::string joinNames(const std::vector<std::string>& ids, const std::vector<TraitSpec>& traits)
{
    std::string out;
    for (const std::string& id : ids) {
        if (!out.empty())
            out += ',';
        out += findById(traits, id)->name;
    }
    return out;
}

std::string joinIds(const std::vector<std::string>& ids)
{
    std::string out;
    for (const std::string& id : ids)
        out += (out.empty() ? "" : ",") + id;
    return out;
}

// Three star levels of a base value, as the feed writes them: "500/900/1620".
std::string starValues(int base)
{
    return std::to_string(base) + "/" + std::to_string(base * 18 / 10) + "/" + std::to_string(base * 324 / 100);
}

bool isRanged(const ChampionSpec& champion)
{
    static const std::set<std::string> rangedJobs = {"3", "4", "6", "8"};
    return std::any_of(
        champion.jobIds.begin(), champion.jobIds.end(), [](const std::string& id) { return rangedJobs.count(id) > 0; });
}

nlohmann::ordered_json traitElement(
    const TraitSpec& trait, const std::string& idKey, const std::string& iconPath, int tftBase)
{
    nlohmann::ordered_json level = nlohmann::ordered_json::object();
    for (const auto& [count, effect] : trait.levels)
        level[count] = effect;
    return {
        {idKey, trait.id},
        {"name", trait.name},
        {"introduce", trait.introduce},
        {"alias", trait.alias},
        {"level", level},
        {"TFTID", std::to_string(tftBase + std::stoi(trait.id))},
        {"imagePath", kAssetHostToken + iconPath},
    };
}

nlohmann::ordered_json document(nlohmann::ordered_json data)
{
    return {
        {"version", "10.19"},
        {"season", "2020.S4"},
        {"modeid", "1"},
        {"time", "2020-10-07 10:00:00"},
        {"data", std::move(data)},
    };
}

} // namespace

std::vector<std::string> splitIds(const std::string& text)
{
    std::vector<std::string> ids;
    size_t from = 0;
    for (size_t at = text.find(',');; at = text.find(',', from)) {
        ids.push_back(text.substr(from, at - from));
        if (at == std::string::npos)
            return ids;
        from = at + 1;
    }
}

const ChampionSpec* SampleCatalogue::champion(const std::string& id) const
{
    return findById(champions, id);
}
const ItemSpec* SampleCatalogue::item(const std::string& id) const
{
    return findById(items, id);
}
const TraitSpec* SampleCatalogue::job(const std::string& id) const
{
    return findById(jobs, id);
}
const TraitSpec* SampleCatalogue::race(const std::string& id) const
{
    return findById(races, id);
}

const SampleCatalogue& sampleCatalogue()
{
    static const SampleCatalogue catalogue = [] {
        SampleCatalogue built{championTable(), itemTable(), jobTable(), raceTable()};
        check(built);
        return built;
    }();
    return catalogue;
}

SampleCatalogue scaledCatalogue(int scale)
{
    SampleCatalogue scaled = sampleCatalogue();
    const std::vector<ChampionSpec> once = scaled.champions;
    for (int copy = 2; copy <= scale; ++copy)
        for (ChampionSpec champion : once) {
            champion.id = std::to_string(std::stoi(champion.id) + (copy - 1) * int(once.size()));
            champion.title += std::to_string(copy);
            champion.displayName += std::to_string(copy);
            scaled.champions.push_back(std::move(champion));
        }
    check(scaled);
    return scaled;
}

bool isExcludedItemId(const std::string& id)
{
    static const std::set<std::string> excluded = {"201", "202", "203", "204", "205", "206", "207", "208", "209", "210",
        "211", "212", "317", "324", "331", "333", "337", "340", "342", "346", "349", "352", "355"};
    return excluded.count(id) > 0;
}

std::string championPicturePath(const ChampionSpec& champion)
{
    return "/images/lol/act/img/tft/champions/" + champion.id + ".png";
}

std::string widePicturePath(const ChampionSpec& champion)
{
    return "/images/lol/tft/cham-icons/624x318/" + champion.id + ".jpg";
}

std::string itemPicturePath(const ItemSpec& item)
{
    return "/images/lol/act/img/tft/equip/" + item.id + ".png";
}

std::string jobIconPath(const TraitSpec& trait)
{
    return "/images/lol/act/img/tft/class/" + trait.alias;
}

std::string raceIconPath(const TraitSpec& trait)
{
    return "/images/lol/act/img/tft/origin/" + trait.alias;
}

std::string catalogueDocumentPath(const std::string& fileName)
{
    return "/images/lol/act/img/tft/js/10.19-2020.S4/" + fileName;
}

nlohmann::ordered_json chessDocument(const SampleCatalogue& catalogue)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const ChampionSpec& c : catalogue.champions) {
        const int n = std::stoi(c.id);
        const bool ranged = isRanged(c);
        const int health = 450 + 150 * c.price + (ranged ? 0 : 150);
        const int attack = 40 + 5 * c.price + (n % 3) * 5;
        nlohmann::ordered_json proStatus = c.price >= 4 ? nlohmann::ordered_json("推荐") : nlohmann::ordered_json("");
        if (n % 7 == 0)
            proStatus = nullptr; // the feed sends null for some fields; the client holds it as nothing
        data.push_back({
            {"chessId", c.id},
            {"title", c.title},
            {"name", c.id + ".png"},
            {"displayName", c.displayName},
            {"raceIds", joinIds(c.raceIds)},
            {"jobIds", joinIds(c.jobIds)},
            {"price", std::to_string(c.price)},
            {"skillName", c.skillName},
            {"skillType", n % 5 == 0 ? "被动" : "主动"},
            {"skillImage", kAssetHostToken + "/images/lol/act/img/tft/skill/" + c.id + ".png"},
            {"skillIntroduce", c.skillIntroduce},
            {"skillDetail", "技能冷却与法力值：" + std::to_string(50 + 10 * c.price) + "点法力值"},
            {"magic", std::to_string(50 + 10 * c.price + (ranged ? 20 : 0))},
            {"startMagic", std::to_string(ranged ? 0 : 20 + (n % 2) * 10)},
            {"armor", std::to_string(ranged ? 20 : 35 + 5 * (n % 3))},
            {"spellBlock", std::to_string(ranged ? 20 : 30)},
            {"attackMag", std::to_string(attack)},
            {"attackSpeed", ranged ? "0.75" : "0.65"},
            {"attackRange", ranged ? (c.price >= 4 ? "4" : "3") : "1"},
            {"crit", "25"},
            {"TFTID", std::to_string(100 + n)},
            {"recEquip", n % 2 == 0 ? "311,318,360" : "329,330,341"},
            {"proStatus", proStatus},
            {"races", joinNames(c.raceIds, catalogue.races)},
            {"jobs", joinNames(c.jobIds, catalogue.jobs)},
            {"attackData", starValues(attack)},
            {"lifeData", starValues(health)},
            // Members the client does not read ride along, as in the live feed.
            {"isShow", "1"},
        });
    }
    return document(std::move(data));
}

nlohmann::ordered_json equipDocument(const SampleCatalogue& catalogue)
{
    static const std::vector<std::pair<std::string, std::string>> keywordOfComponent = {{"301", "攻击力"},
        {"302", "攻速"}, {"303", "法强"}, {"304", "法力"}, {"305", "护甲"}, {"306", "魔抗"}, {"307", "生命"},
        {"308", "暴击"}, {"309", "纹章"}};
    auto keywordOf = [&](const std::string& id) {
        for (const auto& [component, keyword] : keywordOfComponent)
            if (component == id)
                return keyword;
        return std::string("旧装备");
    };

    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const ItemSpec& item : catalogue.items) {
        std::string keywords;
        for (const std::string& part :
            item.formula.empty() ? std::vector<std::string>{item.id} : splitIds(item.formula)) {
            const std::string keyword = keywordOf(part);
            if (keywords.find(keyword) == std::string::npos)
                keywords += (keywords.empty() ? "" : ",") + keyword;
        }
        data.push_back({
            {"equipId", item.id},
            {"type", item.type},
            {"name", item.name},
            {"effect", item.effect},
            {"keywords", keywords},
            {"formula", item.formula},
            {"imagePath", kAssetHostToken + itemPicturePath(item)},
            {"TFTID", std::to_string(1000 + std::stoi(item.id))},
            {"jobId", item.jobId ? nlohmann::ordered_json(*item.jobId) : nlohmann::ordered_json(nullptr)},
        });
    }
    return document(std::move(data));
}

nlohmann::ordered_json jobDocument(const SampleCatalogue& catalogue)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const TraitSpec& trait : catalogue.jobs)
        data.push_back(traitElement(trait, "jobId", jobIconPath(trait), 200));
    return document(std::move(data));
}

nlohmann::ordered_json raceDocument(const SampleCatalogue& catalogue)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const TraitSpec& trait : catalogue.races)
        data.push_back(traitElement(trait, "raceId", raceIconPath(trait), 300));
    return document(std::move(data));
}

} // namespace sample
