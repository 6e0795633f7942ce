#!/usr/bin/env python3
"""Writes the shipped catalogue assets/progs.xml and the pictures it names.

    scripts/make-catalogue.py [--out DIR]   (default: the repository's assets/)
    scripts/make-catalogue.py --check       exit 1 when the files in assets/ differ from the output

Python 3 standard library only. The output is deterministic: running the script again
gives the same bytes, so the committed files can be checked against it.

What it writes:
  progs.xml       the catalogue: mask, version, hash (the integrity tag: Base64 of MD5 over
                  every byte after the first "</hash>"), the programmes, the language
                  fallback, the text nodes in fourteen languages, the pages and the buttons
  seiten/*.png    one picture per gallery page: the page's foot, drawn with see-through parts
  Hilfe/*.png     one help picture per programme, at the size the help dialog shows it:
                  the body area seen from the front or from behind, with the two pads

The user-interface texts come from scripts/catalogue/texts_ui.py; the programme labels,
help texts and page titles are kept here beside the programmes they belong to.
"""

import argparse
import base64
import hashlib
import os
import struct
import sys
import zlib
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "catalogue"))
import texts_ui  # noqa: E402

LANGS = texts_ui.LANGS
assert LANGS == ["GE", "EN", "ZH", "SK", "FR", "PT", "RO", "CH", "HR", "ES", "PL", "NL", "TR", "RU"]

VERSION = "1.3.0.2"
ART = "Mivra_Default_Config"
NATION = "GE"
PAGE_WIDTH = 480

# ---------------------------------------------------------------- pages

# (alias key, visible, background colour, titles in LANGS order)
PAGES = [
    ("Seite Entspannung", True, 0x0F766E,
     ["Entspannung", "Relaxation", "放鬆", "Relaxácia", "Détente", "Relaxamento", "Relaxare", "放松",
      "Opuštanje", "Relajación", "Relaks", "Ontspanning", "Rahatlama", "Расслабление"]),
    ("Seite Aktivierung", True, 0x2F6F8F,
     ["Aktivierung", "Activation", "活化", "Aktivácia", "Activation", "Ativação", "Activare", "激活",
      "Aktivacija", "Activación", "Aktywacja", "Activatie", "Aktivasyon", "Активация"]),
    ("Seite Bewegung", True, 0x4F6D5A,
     ["Muskeln & Gelenke", "Muscles & joints", "肌肉與關節", "Svaly a kĺby", "Muscles et articulations",
      "Músculos e articulações", "Mușchi și articulații", "肌肉与关节", "Mišići i zglobovi",
      "Músculos y articulaciones", "Mięśnie i stawy", "Spieren en gewrichten", "Kaslar ve eklemler",
      "Мышцы и суставы"]),
    ("Seite Zwei Geräte", True, 0x5B6C8F,
     ["Zwei Geräte", "Two devices", "兩台裝置", "Dve zariadenia", "Deux appareils", "Dois dispositivos",
      "Două dispozitive", "两台设备", "Dva uređaja", "Dos dispositivos", "Dwa urządzenia", "Twee apparaten",
      "İki cihaz", "Два устройства"]),
    # The controller shows the therapist hint for a page whose alias holds these words.
    ("Therapeuten Programme", True, 0x52606D,
     ["Therapeutenprogramme", "Therapist programmes", "治療師程式", "Programy pre terapeutov",
      "Programmes du thérapeute", "Programas do terapeuta", "Programe pentru terapeut", "治疗师程序",
      "Programi za terapeute", "Programas del terapeuta", "Programy terapeuty", "Therapeutenprogramma's",
      "Terapist programları", "Программы терапевта"]),
    # Kept in the document but hidden: its page and buttons are left out of the gallery.
    ("Seite Archiv", False, 0x5F6E7A,
     ["Archiv", "Archive", "存檔", "Archív", "Archives", "Arquivo", "Arhivă", "存档", "Arhiva", "Archivo",
      "Archiwum", "Archief", "Arşiv", "Архив"]),
]
# Pages the user can move through: every shown page.
TOTAL_GALLERY_ITEMS = sum(1 for p in PAGES if p[1])

# ---------------------------------------------------------------- programmes

# Current forms.
BIPHASISCH, MONOPLUS, MONOMINUS, GLEICHPLUS, GLEICHMINUS = range(5)


def steps(count, base_freq, spread, seconds, m=1, s=0, i=100):
    """A sequence of count steps: frequency swinging around base_freq (Hz), each `seconds` long."""
    out = []
    for k in range(count):
        # A slow rise and fall of the frequency over the sequence, in tenths of a hertz.
        phase = (k % 8) - 4 if (k // 8) % 2 == 0 else 4 - (k % 8)
        freq_tenths = max(5, round((base_freq + spread * phase / 4) * 10))
        out.append({"M": m, "S": s, "I": max(10, min(255, i + 5 * phase)), "F": freq_tenths,
                    "D": seconds * 10, "P": k % 3})
    return out


# name, page (from 1), form, amplitude, frequency (Hz), duration (min), Mess, Fshow, Typ, Ref,
# sequence header ("" none, "1" sequence, "2" automation), steps, released by the mask, labels
PROGRAMMES = [
    # Page 1: relaxation
    dict(name="SCHLAF", page=1, form=BIPHASISCH, amp=30, freq="0.5", dauer=20,
         labels=["Schlaf", "Sleep", "睡眠", "Spánok", "Sommeil", "Sono", "Somn", "睡眠", "San", "Sueño", "Sen",
                 "Slaap", "Uyku", "Сон"]),
    dict(name="HARMONIE", page=1, form=MONOPLUS, amp=30, freq="5", dauer=20,
         labels=["Harmonie", "Harmony", "和諧", "Harmónia", "Harmonie", "Harmonia", "Armonie", "和谐", "Harmonija",
                 "Armonía", "Harmonia", "Harmonie", "Uyum", "Гармония"]),
    dict(name="ENTSPANNUNG", page=1, form=BIPHASISCH, amp=25, freq="2.5", dauer=30,
         labels=["Entspannung", "Relaxation", "放鬆", "Relaxácia", "Détente", "Relaxamento", "Relaxare", "放松",
                 "Opuštanje", "Relajación", "Relaks", "Ontspanning", "Rahatlama", "Расслабление"]),
    dict(name="ABENDRUHE", page=1, form=BIPHASISCH, amp=20, freq="1.5", dauer=25,
         labels=["Abendruhe", "Evening calm", "夜晚寧靜", "Večerný pokoj", "Calme du soir", "Calma da noite",
                 "Liniștea serii", "夜晚宁静", "Večernji mir", "Calma nocturna", "Wieczorny spokój", "Avondrust",
                 "Akşam huzuru", "Вечерний покой"]),
    dict(name="TIEFENRUHE", page=1, form=BIPHASISCH, amp=25, freq="1", seq="2", steps=steps(8, 1.0, 0.5, 150),
         labels=["Tiefenruhe", "Deep rest", "深度休息", "Hlboký odpočinok", "Repos profond", "Repouso profundo",
                 "Odihnă profundă", "深度休息", "Duboki odmor", "Descanso profundo", "Głęboki relaks",
                 "Diepe rust", "Derin dinlenme", "Глубокий отдых"]),
    dict(name="ATMUNG", page=1, form=MONOPLUS, amp=20, freq="0.8", dauer=15, fshow="0",
         labels=["Ruhige Atmung", "Calm breathing", "平靜呼吸", "Pokojné dýchanie", "Respiration calme",
                 "Respiração calma", "Respirație calmă", "平静呼吸", "Mirno disanje", "Respirar en calma",
                 "Spokojny oddech", "Rustig ademen", "Sakin nefes", "Ровное дыхание"]),
    # Page 2: activation
    dict(name="MOTIVATION", page=2, form=MONOMINUS, amp=30, freq="2", dauer=20,
         labels=["Motivation", "Motivation", "動力", "Motivácia", "Motivation", "Motivação", "Motivație", "动力",
                 "Motivacija", "Motivación", "Motywacja", "Motivatie", "Motivasyon", "Мотивация"]),
    dict(name="ENERGIE", page=2, form=BIPHASISCH, amp=40, freq="10", dauer=15,
         labels=["Energie", "Energy", "活力", "Energia", "Énergie", "Energia", "Energie", "活力", "Energija",
                 "Energía", "Energia", "Energie", "Enerji", "Энергия"]),
    dict(name="FOKUS", page=2, form=BIPHASISCH, amp=35, freq="14.5", dauer=20,
         labels=["Konzentration", "Focus", "專注", "Sústredenie", "Concentration", "Concentração", "Concentrare",
                 "专注", "Koncentracija", "Concentración", "Koncentracja", "Concentratie", "Odaklanma",
                 "Концентрация"]),
    dict(name="MORGENSTART", page=2, form=MONOPLUS, amp=35, freq="7.8", dauer=10,
         labels=["Morgenstart", "Morning start", "早晨啟動", "Ranný štart", "Début de journée", "Início da manhã",
                 "Start de dimineață", "早晨启动", "Jutarnji početak", "Inicio matinal", "Poranny start",
                 "Ochtendstart", "Sabah başlangıcı", "Утренний старт"]),
    dict(name="KREISLAUF", page=2, form=BIPHASISCH, amp=30, freq="3", dauer=20,
         labels=["Kreislauf", "Circulation", "血液循環", "Krvný obeh", "Circulation", "Circulação", "Circulație",
                 "血液循环", "Cirkulacija", "Circulación", "Krążenie", "Bloedsomloop", "Dolaşım",
                 "Кровообращение"]),
    dict(name="VITAL_SEQ", page=2, form=BIPHASISCH, amp=35, freq="5", seq="1", steps=steps(24, 6.0, 4.0, 60),
         labels=["Vitalität in Stufen", "Vitality in steps", "分段活力", "Vitalita v krokoch",
                 "Vitalité par étapes", "Energia gradual", "Vitalitate în etape", "分段活力",
                 "Vitalnost u fazama", "Vitalidad gradual", "Witalność etapami", "Vitaliteit in stappen",
                 "Adım adım canlılık", "Шаги бодрости"]),
    # Page 3: muscles and joints
    dict(name="RUECKEN", page=3, form=BIPHASISCH, amp=45, freq="77.6", dauer=20,
         labels=["Rücken", "Back", "背部", "Chrbát", "Dos", "Costas", "Spate", "背部", "Leđa", "Espalda", "Plecy",
                 "Rug", "Sırt", "Спина"]),
    dict(name="NACKEN", page=3, form=BIPHASISCH, amp=35, freq="40", dauer=15,
         labels=["Nacken", "Neck", "頸部", "Šija", "Nuque", "Pescoço", "Ceafă", "颈部", "Vrat", "Cuello", "Kark",
                 "Nek", "Boyun", "Шея"]),
    dict(name="SCHULTER", page=3, form=BIPHASISCH, amp=40, freq="60", dauer=20,
         labels=["Schulter", "Shoulder", "肩膀", "Rameno", "Épaule", "Ombro", "Umăr", "肩膀", "Rame", "Hombro",
                 "Ramię", "Schouder", "Omuz", "Плечо"]),
    dict(name="KNIE", page=3, form=MONOPLUS, amp=40, freq="20", dauer=25,
         labels=["Knie", "Knee", "膝蓋", "Koleno", "Genou", "Joelho", "Genunchi", "膝盖", "Koljeno", "Rodilla",
                 "Kolano", "Knie", "Diz", "Колено"]),
    dict(name="MUSKELLOCKERUNG", page=3, form=BIPHASISCH, amp=50, freq="100", dauer=15, mess="0",
         labels=["Muskellockerung", "Muscle relaxation", "肌肉放鬆", "Uvoľnenie svalov", "Détente musculaire",
                 "Relaxar músculos", "Relaxare musculară", "肌肉放松", "Opuštanje mišića",
                 "Relajar músculos", "Rozluźnienie mięśni", "Spierontspanning", "Kas gevşetme",
                 "Отдых для мышц"]),
    dict(name="REGENERATION", page=3, form=BIPHASISCH, amp=30, freq="9", seq="1", steps=steps(12, 9.0, 6.0, 100),
         labels=["Regeneration", "Recovery", "恢復", "Regenerácia", "Récupération", "Recuperação", "Regenerare",
                 "恢复", "Oporavak", "Recuperación", "Regeneracja", "Herstel", "Yenilenme", "Восстановление"]),
    # Page 4: two devices. Each "2K" programme names the programme that device B runs.
    dict(name="RUECKEN_DUO", page=4, form=BIPHASISCH, amp=40, freq="77.6", dauer=20, typ="2K", ref="RUECKEN_DUO_B",
         labels=["Rücken Duo", "Back duo", "背部雙機", "Chrbát duo", "Dos duo", "Costas duo", "Spate duo", "背部双机",
                 "Leđa duo", "Espalda dúo", "Plecy duo", "Rug duo", "Sırt ikili", "Спина дуо"]),
    dict(name="RUECKEN_DUO_B", page=4, form=BIPHASISCH, amp=40, freq="40", dauer=20,
         labels=["Rücken Duo B", "Back duo B", "背部雙機 B", "Chrbát duo B", "Dos duo B", "Costas duo B",
                 "Spate duo B", "背部双机 B", "Leđa duo B", "Espalda dúo B", "Plecy duo B", "Rug duo B",
                 "Sırt ikili B", "Спина дуо B"]),
    dict(name="BEINE_DUO", page=4, form=MONOPLUS, amp=35, freq="10", dauer=25, typ="2K", ref="BEINE_DUO_B",
         labels=["Beine Duo", "Legs duo", "腿部雙機", "Nohy duo", "Jambes duo", "Pernas duo", "Picioare duo",
                 "腿部双机", "Noge duo", "Piernas dúo", "Nogi duo", "Benen duo", "Bacak ikili", "Ноги дуо"]),
    dict(name="BEINE_DUO_B", page=4, form=MONOMINUS, amp=35, freq="10", dauer=25,
         labels=["Beine Duo B", "Legs duo B", "腿部雙機 B", "Nohy duo B", "Jambes duo B", "Pernas duo B",
                 "Picioare duo B", "腿部双机 B", "Noge duo B", "Piernas dúo B", "Nogi duo B", "Benen duo B",
                 "Bacak ikili B", "Ноги дуо B"]),
    dict(name="SCHULTER_DUO", page=4, form=BIPHASISCH, amp=40, freq="60", dauer=15, typ="2K", ref="SCHULTER_DUO_B",
         labels=["Schultern Duo", "Shoulders duo", "肩部雙機", "Ramená duo", "Épaules duo", "Ombros duo",
                 "Umeri duo", "肩部双机", "Ramena duo", "Hombros dúo", "Barki duo", "Schouders duo", "Omuz ikili",
                 "Плечи дуо"]),
    dict(name="SCHULTER_DUO_B", page=4, form=BIPHASISCH, amp=40, freq="30", dauer=15,
         labels=["Schultern Duo B", "Shoulders duo B", "肩部雙機 B", "Ramená duo B", "Épaules duo B",
                 "Ombros duo B", "Umeri duo B", "肩部双机 B", "Ramena duo B", "Hombros dúo B", "Barki duo B",
                 "Schouders duo B", "Omuz ikili B", "Плечи дуо B"]),
    # Page 5: therapist programmes; the first two are withheld until the server releases them.
    dict(name="THERAPIE_1", page=5, form=BIPHASISCH, amp=50, freq="2", dauer=30, released=False,
         labels=["Therapie 1", "Therapy 1", "治療 1", "Terapia 1", "Thérapie 1", "Terapia 1", "Terapie 1", "治疗 1",
                 "Terapija 1", "Terapia 1", "Terapia 1", "Therapie 1", "Terapi 1", "Терапия 1"]),
    dict(name="THERAPIE_2", page=5, form=BIPHASISCH, amp=45, freq="4", seq="1", steps=steps(30, 4.0, 3.0, 40),
         released=False,
         labels=["Therapie 2", "Therapy 2", "治療 2", "Terapia 2", "Thérapie 2", "Terapia 2", "Terapie 2", "治疗 2",
                 "Terapija 2", "Terapia 2", "Terapia 2", "Therapie 2", "Terapi 2", "Терапия 2"]),
    dict(name="RUSSIAN", page=5, form=MONOPLUS, amp=30, freq="77.6", dauer=20,
         labels=["Russischer Strom", "Russian stimulation", "俄式刺激", "Ruská stimulácia",
                 "Stimulation russe", "Estimulação russa", "Stimulare rusească", "俄式刺激", "Ruska stimulacija",
                 "Estimulación rusa", "Stymulacja rosyjska", "Russische stroom", "Rus stimülasyonu",
                 "Русский ток"]),
    dict(name="DC_AUSGLEICH", page=5, form=GLEICHPLUS, amp=10, freq="5", dauer=20,
         labels=["DC-Ausgleich", "DC balance", "直流平衡", "Vyrovnanie DC", "Équilibre CC",
                 "Equilíbrio CC", "Echilibru CC", "直流平衡", "DC ravnoteža", "Equilibrio CC",
                 "Równowaga DC", "DC-balans", "DC dengesi", "DC-баланс"]),
    # Page 6 (hidden)
    dict(name="SCHLAF_KLASSISCH", page=6, form=BIPHASISCH, amp=30, freq="0.5", dauer=20,
         labels=["Schlaf klassisch", "Classic sleep", "經典睡眠", "Klasický spánok", "Sommeil classique",
                 "Sono clássico", "Somn clasic", "经典睡眠", "Klasični san", "Sueño clásico", "Klasyczny sen",
                 "Klassieke slaap", "Klasik uyku", "Классический сон"]),
]

# Help texts: "{label}: {minutes} ..." with a sentence for sequences and two-device programmes.
HELP_TEMPLATE = [
    "{label}: {dauer} Minuten. Legen Sie die Elektroden wie im Bild gezeigt an und starten Sie das Programm.",
    "{label}: {dauer} minutes. Place the electrodes as shown in the picture and start the programme.",
    "{label}：{dauer} 分鐘。請依照圖示貼上電極，然後開始程式。",
    "{label}: {dauer} minút. Priložte elektródy podľa obrázka a spustite program.",
    "{label} : {dauer} minutes. Placez les électrodes comme indiqué sur l'image et lancez le programme.",
    "{label}: {dauer} minutos. Coloque os elétrodos como mostra a imagem e inicie o programa.",
    "{label}: {dauer} minute. Așezați electrozii ca în imagine și porniți programul.",
    "{label}：{dauer} 分钟。请按照图示贴上电极，然后开始程序。",
    "{label}: {dauer} minuta. Postavite elektrode kao na slici i pokrenite program.",
    "{label}: {dauer} minutos. Coloque los electrodos como se muestra en la imagen e inicie el programa.",
    "{label}: {dauer} min. Umieść elektrody tak, jak pokazano na obrazku, i uruchom program.",
    "{label}: {dauer} minuten. Plaats de elektroden zoals op de afbeelding en start het programma.",
    "{label}: {dauer} dakika. Elektrotları resimde gösterildiği gibi yerleştirin ve programı başlatın.",
    "{label}: {dauer} мин. Расположите электроды, как показано на рисунке, и запустите программу.",
]
HELP_STEPS = [
    "Das Programm läuft in {n} Stufen.", "The programme runs in {n} steps.", "本程式分 {n} 個階段進行。",
    "Program prebieha v {n} krokoch.", "Le programme se déroule en {n} étapes.", "O programa decorre em {n} etapas.",
    "Programul se desfășoară în {n} etape.", "本程序分 {n} 个阶段进行。", "Program se odvija u {n} koraka.",
    "El programa se desarrolla en {n} etapas.", "Program przebiega w {n} etapach.",
    "Het programma verloopt in {n} stappen.", "Program {n} adımda ilerler.", "Число этапов программы: {n}.",
]
HELP_AUTO = [
    "Die Stufen wechseln automatisch.", "The steps change automatically.", "各階段會自動切換。",
    "Kroky sa menia automaticky.", "Les étapes changent automatiquement.", "As etapas mudam automaticamente.",
    "Etapele se schimbă automat.", "各阶段会自动切换。", "Koraci se mijenjaju automatski.",
    "Las etapas cambian automáticamente.", "Etapy zmieniają się automatycznie.",
    "De stappen wisselen automatisch.", "Adımlar otomatik olarak değişir.", "Этапы сменяются автоматически.",
]


def gui_translations(key):
    for k, texts in texts_ui.UI:
        if k == key:
            return texts
    raise KeyError(key)


HELP_DUO = gui_translations("Dieses Programm erfordert 2 Mivras!")


def complete_programmes():
    for p in PROGRAMMES:
        p.setdefault("mess", "1")
        p.setdefault("fshow", "1")
        p.setdefault("typ", "1K")
        p.setdefault("ref", "NA")
        p.setdefault("seq", "")
        p.setdefault("steps", [])
        p.setdefault("released", True)
        if p["steps"]:
            seconds = sum(s["D"] for s in p["steps"]) / 10
            p["dauer"] = int(round(seconds / 60))
        assert 0 <= p["dauer"] <= 255 and 0 <= p["amp"] <= 255
        assert len(p["labels"]) == len(LANGS), p["name"]
        p["label_key"] = p["name"] + "_Hilfe"
    names = {p["name"] for p in PROGRAMMES}
    assert len(names) == len(PROGRAMMES)
    for p in PROGRAMMES:
        assert p["ref"] == "NA" or p["ref"] in names, p["name"]


def help_texts(p):
    out = []
    for li in range(len(LANGS)):
        text = HELP_TEMPLATE[li].format(label=p["labels"][li], dauer=p["dauer"])
        if p["steps"]:
            text += " " + HELP_STEPS[li].format(n=len(p["steps"]))
        if p["seq"] == "2":
            text += " " + HELP_AUTO[li]
        if p["typ"] == "2K":
            text += " " + HELP_DUO[li]
        out.append(text)
    return out


def crc16(data):
    """CRC-16/CCITT-FALSE over the step bytes: the sequence's overall check value."""
    crc = 0xFFFF
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc


def step_bytes(steps_):
    out = bytearray()
    for s in steps_:
        out += bytes([s["M"], s["S"], s["I"]]) + s["F"].to_bytes(3, "big") + s["D"].to_bytes(2, "big")
    return bytes(out)

# ---------------------------------------------------------------- text nodes


def text_rows():
    """Every text node in table order: (art, key, texts). Error texts stand at their fixed rows."""
    rows = []
    ui = list(texts_ui.UI)
    error_rows = dict(texts_ui.ERROR_ROWS)
    position = 0
    while ui or error_rows:
        if position in error_rows:
            key, texts = error_rows.pop(position)
        else:
            assert ui, "error rows beyond the user-interface texts"
            key, texts = ui.pop(0)
        rows.append(("GuiText", key, texts))
        position += 1
    for code in LANGS:
        rows.append(("GuiText", code, [texts_ui.LANGUAGE_NAMES[code]] * len(LANGS)))
    for alias, _visible, _colour, titles in PAGES:
        rows.append(("GuiText", alias, titles))
    for p in PROGRAMMES:
        rows.append(("IconText", p["name"], p["labels"]))
    for p in PROGRAMMES:
        rows.append(("HilfeText", p["label_key"], help_texts(p)))

    seen = set()
    for art, key, texts in rows:
        assert (art, key) not in seen, ("twice", art, key)
        seen.add((art, key))
        assert len(texts) == len(LANGS), key
    for row, (key, _texts) in texts_ui.ERROR_ROWS.items():
        assert rows[row][1] == key
    return rows

# ---------------------------------------------------------------- document


def el(name, text, indent):
    return "%s<%s>%s</%s>\n" % (indent, name, escape(str(text)), name)


# Gallery geometry: two columns 240 units apart, each the width a label may take.
COLUMN_WIDTH = 240
BUTTON_SIZE = 150
ROW_TOP, ROW_STEP = 100, 160


def programme_colour(page_colour):
    """A programme's disc: its page's colour, a shade darker, so the disc reads as a disc."""
    r, g, b = rgb(page_colour)
    return (int(r * 0.74) << 16) | (int(g * 0.74) << 8) | int(b * 0.74)


def button_layout():
    """Two columns of buttons per page, in page order. A programme that runs as device B's
    part gets no button and so no place; a withheld programme comes after the released
    ones, and the last button of an odd row stands in the page's middle."""
    partners = {p["ref"] for p in PROGRAMMES if p["ref"] != "NA"}
    layout = []
    for page in sorted({p["page"] for p in PROGRAMMES}):
        on_page = [p for p in PROGRAMMES if p["page"] == page]
        shown = [p for p in on_page if p["name"] not in partners]
        shown.sort(key=lambda p: not p["released"])  # stable: catalogue order within each group
        left = PAGE_WIDTH * (page - 1)
        for slot, p in enumerate(shown):
            col, row = slot % 2, slot // 2
            centre = PAGE_WIDTH / 2 + (col - 0.5) * COLUMN_WIDTH
            if col == 0 and slot == len(shown) - 1:
                centre = PAGE_WIDTH / 2
            layout.append((p, left + int(centre - BUTTON_SIZE / 2), ROW_TOP + ROW_STEP * row))
        # Device B's programmes stand under their partner, unseen: they never get a button.
        for p in on_page:
            if p["name"] in partners:
                layout.append((p, left + int(PAGE_WIDTH / 2 - BUTTON_SIZE / 2), ROW_TOP))
    order = {p["name"]: i for i, p in enumerate(PROGRAMMES)}
    layout.sort(key=lambda e: order[e[0]["name"]])
    return layout


def catalogue_text():
    complete_programmes()
    layout = button_layout()
    mask = "".join("1" if p["released"] else "0" for p, _x, _y in layout)

    head = ['<?xml version="1.0" encoding="utf-8"?>\n', "<programme>\n"]
    head.append(el("mask", mask, "  "))
    head.append("  <version>\n" + el("nr", VERSION, "    ") + el("art", ART, "    ") + "  </version>\n")
    head.append("  <hash>\n    <tag>{TAG}</tag>\n  </hash>")

    body = ["\n"]
    for p in PROGRAMMES:
        body.append('  <programm name="%s">\n' % p["name"])
        body.append(el("Stromform", p["form"], "    "))
        body.append(el("Amplitude", p["amp"], "    "))
        body.append(el("Frequenz", p["freq"], "    "))
        body.append(el("Dauer", p["dauer"], "    "))
        body.append(el("Label", p["label_key"], "    "))
        body.append(el("Mess", p["mess"], "    "))
        body.append(el("Fshow", p["fshow"], "    "))
        body.append(el("Typ", p["typ"], "    "))
        body.append(el("Ref", p["ref"], "    "))
        if p["seq"]:
            st = p["steps"]
            body.append("    <Sequenzheader>%s<Sequenz>%d<GesamtCRC>%d</GesamtCRC>\n"
                        % (p["seq"], len(st), crc16(step_bytes(st))))
            for k, s in enumerate(st):
                body.append("        <Step>%d<M>%d</M><S>%d</S><I>%d</I><F>%d</F><D>%d</D><P>%d</P></Step>\n"
                            % (k, s["M"], s["S"], s["I"], s["F"], s["D"], s["P"]))
            body.append("      </Sequenz></Sequenzheader>\n")
        body.append("  </programm>\n")

    body.append('  <artSprache name="Language">\n' + el("Nation", NATION, "    ") + "  </artSprache>\n")
    for art, key, texts in text_rows():
        body.append('  <knotenSprache art="%s">\n' % art)
        body.append(el("KEY", key, "    "))
        for code, text in zip(LANGS, texts):
            body.append(el(code, text, "    "))
        body.append("  </knotenSprache>\n")

    body.append("  <seiten>\n" + el("totalGalleryItems", TOTAL_GALLERY_ITEMS, "    "))
    for n, (alias, visible, colour, _titles) in enumerate(PAGES, start=1):
        body.append("    <seite>\n")
        body.append(el("alias", alias, "      "))
        body.append(el("visible", "true" if visible else "false", "      "))
        body.append(el("nr", n, "      "))
        body.append(el("backColor", "0x%06X" % colour, "      "))
        body.append(el("image", "seite_%d.png" % n, "      "))
        # The picture: the page's foot, across its whole width below the buttons.
        body.append(el("imageX", PAGE_WIDTH * (n - 1), "      "))
        body.append(el("imageY", PAGE_FOOT_TOP, "      "))
        body.append(el("aliasY", 40, "      "))
        body.append(el("aliasSize", 28, "      "))
        body.append("    </seite>\n")
    body.append("  </seiten>\n")

    for p, x, y in layout:
        colour = programme_colour(PAGES[p["page"] - 1][2])
        body.append("  <button>\n")
        body.append(el("buttonName", p["name"].lower() + "_mc", "    "))
        body.append(el("PRNR", PROGRAMMES.index(p), "    "))
        body.append(el("SEITE", p["page"], "    "))
        # No letter mark: the glyph and the label below the disc name the programme.
        body.append(el("BTNLABEL", "", "    "))
        body.append(el("COLOR", "0x%06X" % colour, "    "))
        body.append(el("ANIMATE", "1.5", "    "))
        body.append(el("SYMBOL", "disc", "    "))
        body.append(el("X", x, "    "))
        body.append(el("Y", y, "    "))
        body.append(el("WIDTH", BUTTON_SIZE, "    "))
        body.append(el("HEIGHT", BUTTON_SIZE, "    "))
        body.append(el("visible", "true" if p["released"] else "false", "    "))
        body.append(el("dateiName", p["name"].lower() + "_mc", "    "))
        body.append(el("hilfeDatei", p["name"].lower() + ".png", "    "))
        body.append("  </button>\n")
    body.append("</programme>\n")

    covered = "".join(body)
    tag = base64.b64encode(hashlib.md5(covered.encode("utf-8")).digest()).decode("ascii")
    return "".join(head).replace("{TAG}", tag) + covered

# ---------------------------------------------------------------- pictures


def png(width, height, pixel):
    """A PNG with alpha; pixel(x, y) gives (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def rgb(c):
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def over(top, alpha, under):
    """`top` laid over `under` (both (r, g, b, a)) at coverage `alpha`."""
    a = alpha * top[3] / 255.0
    out_a = a + under[3] / 255.0 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)
    c = tuple(int(round((top[i] * a + under[i] * under[3] / 255.0 * (1 - a)) / out_a)) for i in range(3))
    return c + (int(round(out_a * 255)),)


def coverage(d):
    """Anti-aliased coverage of a pixel whose centre lies `d` pixels outside a shape's edge."""
    return max(0.0, min(1.0, 0.5 - d))


BACKGROUND = rgb(0xF4F7F8)
SURFACE = rgb(0xFFFFFF)
TEXT = rgb(0x1F2933)
SECONDARY = rgb(0x52606D)
DIVIDER = rgb(0xD9E2E7)

# ---- page pictures: the foot of each gallery page

PAGE_FOOT_TOP = 590
PAGE_FOOT_HEIGHT = 70  # down to the page's bottom edge at 660


def page_picture(colour, n):
    """The page's foot, 480 x 70: two soft waves in lighter tints of the page's colour that
    rise from nothing, and the page's bottom edge turned into a wave that ends in the
    stage's background, so the page ends softly instead of at a straight line."""
    import math
    base = rgb(colour)
    tints = [mix(base, (255, 255, 255), 0.22), mix(base, (255, 255, 255), 0.12)]

    def pixel(x, y):
        out = (0, 0, 0, 0)
        for k, tint in enumerate(tints):
            crest = 26 + 12 * k + 7 * math.sin((x + 60 * n + 90 * k) / (46.0 + 14 * k))
            # solid a little below the crest, faint at it: a wave without a hard upper edge
            depth = max(0.0, min(1.0, (y + 0.5 - crest) / 12.0))
            out = over(tint + (255,), coverage(crest - y - 0.5) * (0.35 + 0.65 * depth), out)
        # the page's lower edge: the stage's background below a slow wave
        edge = PAGE_FOOT_HEIGHT - 10 + 5 * math.sin((x + 40 * n) / 70.0)
        return over(BACKGROUND + (255,), coverage(edge - y - 0.5), out)
    return png(PAGE_WIDTH, PAGE_FOOT_HEIGHT, pixel)


# ---- help pictures: where the electrodes go

HELP_SIDE = 315  # the help dialog shows the picture at 315 x 315: made at that size

# The figure, in figure units (x from 0 to 200, y from 0 to 400, the body's centre line at
# x = 100). Each part is a capsule (a line with a radius) or an ellipse.
FIGURE = [
    ("ellipse", (100, 38), (23, 29)),                 # head
    ("capsule", (100, 60), (100, 88), 11),            # neck
    ("capsule", (66, 100), (134, 100), 17),           # shoulders
    ("capsule", (82, 110), (86, 205), 24),            # trunk, left half
    ("capsule", (118, 110), (114, 205), 24),          # trunk, right half
    ("capsule", (100, 112), (100, 215), 26),          # trunk, middle
    ("capsule", (56, 104), (46, 170), 11),            # upper arms
    ("capsule", (144, 104), (154, 170), 11),
    ("capsule", (46, 170), (42, 236), 9.5),           # forearms
    ("capsule", (154, 170), (158, 236), 9.5),
    ("capsule", (84, 220), (82, 310), 17),            # thighs
    ("capsule", (116, 220), (118, 310), 17),
    ("capsule", (82, 310), (82, 390), 13),            # lower legs
    ("capsule", (118, 310), (118, 390), 13),
]

# Per body area: the view (the patient seen from the front or from behind), the part of
# the figure shown (x0, y0, side in figure units) and the pads (centre, width, height).
AREAS = {
    "head": ("front", (40, 0, 120), [((89, 24), 12, 8), ((111, 24), 12, 8)]),
    "neck": ("back", (40, 10, 120), [((92, 74), 11, 16), ((108, 74), 11, 16)]),
    "shoulder": ("back", (20, 40, 160), [((70, 98), 20, 14), ((130, 98), 20, 14)]),
    "back": ("back", (20, 90, 160), [((88, 182), 14, 24), ((112, 182), 14, 24)]),
    "arm": ("front", (0, 90, 200), [((46, 196), 12, 20), ((154, 196), 12, 20)]),
    "legs": ("front", (20, 210, 160), [((82, 262), 18, 26), ((118, 262), 18, 26)]),
    "knee": ("front", (40, 250, 120), [((70.5, 312), 8, 18), ((93.5, 312), 8, 18)]),
}
PROGRAMME_AREA = {
    "SCHLAF": "head", "HARMONIE": "head", "ENTSPANNUNG": "neck", "ABENDRUHE": "head", "TIEFENRUHE": "head",
    "ATMUNG": "back", "MOTIVATION": "head", "ENERGIE": "arm", "FOKUS": "head", "MORGENSTART": "arm",
    "KREISLAUF": "legs", "VITAL_SEQ": "arm", "RUECKEN": "back", "NACKEN": "neck", "SCHULTER": "shoulder",
    "KNIE": "knee", "MUSKELLOCKERUNG": "back", "REGENERATION": "legs", "RUECKEN_DUO": "back",
    "RUECKEN_DUO_B": "back", "BEINE_DUO": "legs", "BEINE_DUO_B": "legs", "SCHULTER_DUO": "shoulder",
    "SCHULTER_DUO_B": "shoulder", "THERAPIE_1": "back", "THERAPIE_2": "legs", "RUSSIAN": "arm",
    "DC_AUSGLEICH": "arm", "SCHLAF_KLASSISCH": "head",
}
FIGURE_FILL = rgb(0xE4EBEF)
FIGURE_LINE = rgb(0x7B8794)
MARK = rgb(0xA7B3BE)  # the marks that tell front from back: face, spine, shoulder blades, knee caps


def distance(part, x, y):
    """Signed distance (figure units) from (x, y) to a part of the figure: negative inside."""
    import math
    if part[0] == "ellipse":
        (cx, cy), (rx, ry) = part[1], part[2]
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    (ax, ay), (bx, by), r = part[1], part[2], part[3]
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - r


def figure_distance(x, y):
    return min(distance(part, x, y) for part in FIGURE)


def view_marks(view, x, y):
    """Distance to the thin marks of the view: a face from the front, the spine and the
    shoulder blades from behind; knee caps from the front."""
    import math
    marks = []
    if view == "front":
        marks += [math.hypot(x - 91, y - 36) - 2.2, math.hypot(x - 109, y - 36) - 2.2]          # eyes
        marks += [abs(math.hypot(x - 82, y - 312) - 7) - 0.6, abs(math.hypot(x - 118, y - 312) - 7) - 0.6]
    else:
        marks += [distance(("capsule", (100, 96), (100, 215), 0.7), x, y)]                       # spine
        marks += [abs(distance(("ellipse", (84, 124), (9, 12)), x, y)) - 0.5,
                  abs(distance(("ellipse", (116, 124), (9, 12)), x, y)) - 0.5]                    # blades
        if y < 42:
            marks += [distance(("ellipse", (100, 34), (21, 24)), x, y)]                          # hair
    return min(marks)


_SILHOUETTES = {}


def silhouette(area):
    """The figure of an area's view at HELP_SIDE pixels, as rows of (r, g, b, a); made once
    per area and shared by its programmes' pictures."""
    if area in _SILHOUETTES:
        return _SILHOUETTES[area]
    view, (x0, y0, side), _pads = AREAS[area]
    scale = HELP_SIDE / float(side)  # pixels per figure unit
    radius = 18  # the picture's rounded corners, pixels
    rows = []
    for py in range(HELP_SIDE):
        row = []
        for px in range(HELP_SIDE):
            # the card: the app's background colour, with rounded corners
            cx = min(max(px + 0.5, radius), HELP_SIDE - radius)
            cy = min(max(py + 0.5, radius), HELP_SIDE - radius)
            corner = ((px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2) ** 0.5 - radius
            out = over(BACKGROUND + (255,), coverage(corner), (0, 0, 0, 0))
            if out[3]:
                fx, fy = x0 + (px + 0.5) / scale, y0 + (py + 0.5) / scale
                d = figure_distance(fx, fy) * scale
                if d < 2:
                    out = over(FIGURE_FILL + (255,), coverage(d), out)
                    out = over(FIGURE_LINE + (255,), coverage(abs(d) - 0.9), out)
                    if d < 0:
                        m = view_marks(view, fx, fy) * scale
                        out = over(MARK + (255,), coverage(m), out)
            row.append(out)
        rows.append(row)
    _SILHOUETTES[area] = rows
    return rows


def help_picture(name, colour):
    """Where the pads go for a programme, 315 x 315: the part of the body the pads are put
    on, seen from the side the patient's helper looks at, with two pads drawn as pads (a
    rounded pad in the programme's colour, a white rim and the press stud in its middle)."""
    area = PROGRAMME_AREA[name]
    view, (x0, y0, side), pads = AREAS[area]
    scale = HELP_SIDE / float(side)
    base = silhouette(area)
    pad = rgb(colour) + (255,)
    stud = mix(rgb(colour), (255, 255, 255), 0.55) + (255,)
    boxes = []
    for (cx, cy), w, h in pads:
        boxes.append(((cx - x0) * scale, (cy - y0) * scale, w * scale / 2, h * scale / 2))

    def pixel(px, py):
        out = base[py][px]
        for cx, cy, hw, hh in boxes:
            x, y = abs(px + 0.5 - cx), abs(py + 0.5 - cy)
            if x > hw + 6 or y > hh + 6:
                continue
            r = min(hw, hh) * 0.45
            qx, qy = max(x - (hw - r), 0.0), max(y - (hh - r), 0.0)
            inside = min(max(x - (hw - r), y - (hh - r)), 0.0)
            d = (qx * qx + qy * qy) ** 0.5 + inside - r
            out = over(TEXT + (40,), coverage(d - 2.5), out)   # a faint shadow on the skin
            out = over(SURFACE + (255,), coverage(d), out)     # the white rim
            out = over(pad, coverage(d + 2.5), out)            # the pad
            sd = ((px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2) ** 0.5 - min(hw, hh) * 0.28
            out = over(stud, coverage(sd), out)                # the press stud
        return out
    return png(HELP_SIDE, HELP_SIDE, pixel)


def outputs():
    """Every file the script makes: (path below the output folder, bytes)."""
    yield "progs.xml", catalogue_text().encode("utf-8")
    for n, (_alias, _visible, colour, _titles) in enumerate(PAGES, start=1):
        yield os.path.join("seiten", "seite_%d.png" % n), page_picture(colour, n)
    for p in PROGRAMMES:
        colour = programme_colour(PAGES[p["page"] - 1][2])
        yield os.path.join("Hilfe", p["name"].lower() + ".png"), help_picture(p["name"], colour)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def check(out):
    stale = []
    for name, data in outputs():
        path = os.path.join(out, name)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        stale.append(name)
    for name in stale:
        print("differs from the script's output: " + name)
    return 1 if stale else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(HERE), "assets"))
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()

    if args.check:
        sys.exit(check(args.out))
    for name, data in outputs():
        write(os.path.join(args.out, name), data)
    print("progs.xml: %d programmes, %d pages, %d text nodes" % (len(PROGRAMMES), len(PAGES), len(text_rows())))


if __name__ == "__main__":
    main()
