#!/usr/bin/env python3
"""Writes a product catalogue CSV the way shops send them, for the load, save and sort benchmarks.

    python3 bench/catalogue/make_catalogue.py [--latin] OUT.csv [ROWS]

ROWS defaults to 1,000,000 (about 1.06 GB): 12 columns, ";" between values, every value in '"' with
inner '"' doubled, CR LF after each row, a UTF-8 byte-order mark, Russian text with Latin brands, codes
and addresses, and line breaks in about 2 % of the values. The same ROWS always give the same bytes,
written in the writer's own form, so that a load and save gives the file back byte for byte.
With --latin the Russian words are transliterated: a mostly-ASCII file of the same shape.
"""
import random
import sys

NOUNS = ("Куртка Пальто Пуховик Ботинки Кроссовки Кастрюля Сковорода Чайник Секатор Лопата Конструктор "
         "Кукла Смартфон Чехол Наушники Кабель Рюкзак Сумка Плед Подушка Светильник Дрель Шуруповёрт").split()
ADJECTIVES = ("зимний лёгкий стальной садовый детский шерстяной кожаный водонепроницаемый складной "
              "беспроводной антипригарный хлопковый тёплый универсальный компактный прочный").split()
WORDS = ("товар модель изделие качество материал подходит для ежедневного использования отличный выбор "
         "удобный надёжный современный дизайн в комплекте гарантия производителя доставка по всей России "
         "размер цвет вес упаковка эксплуатация уход хранение температура режим мощность объём литров "
         "сантиметров миллиметров рекомендуется мягкий жёсткий прочность износостойкость натуральный "
         "и с на по из от до не для при или это также очень").split()
LATIN = "Nord Tefal Gardena Bosch Xiaomi Samsung Apple Lego Columbia Adidas Makita Philips".split()
CATEGORIES = ("Одежда/Куртки", "Одежда/Пальто", "Обувь/Кроссовки", "Посуда/Кастрюли", "Сад/Инструмент",
              "Игрушки/Конструкторы", "Электроника/Смартфоны", "Электроника/Аксессуары", "Дом/Текстиль")
COLOURS = "чёрный белый красный синий зелёный серый бежевый".split()
MATERIALS = "полиэстер хлопок шерсть сталь алюминий пластик кожа".split()


def field(value):
    return '"' + value.replace('"', '""') + '"'


def sentence(rng, words):
    text = " ".join(rng.choices(WORDS, k=words))
    return text[0].upper() + text[1:] + "."


def row(rng, n):
    price = rng.randrange(10000, 5000000)
    brand = rng.choice(LATIN)
    title = f"{rng.choice(NOUNS)} {rng.choice(ADJECTIVES)} {brand} {rng.choice(COLOURS)} {rng.randrange(40, 60)}"
    # About one description in four holds line breaks: 2 % of all values.
    parts = [sentence(rng, rng.randrange(8, 14)) for _ in range(4)]
    breaks = rng.random() < 0.24
    description = ("\r\n" if breaks else " ").join(parts)
    description += f' Артикул производителя "{brand}-{rng.randrange(100000)}".'
    features = (f"Цвет: {rng.choice(COLOURS)}; Материал: {rng.choice(MATERIALS)}; "
                f"Размер: {rng.randrange(40, 60)}; Вес: {rng.randrange(1, 5000)} г")
    images = ",".join(f"https://shop.example.ru/img/{rng.randrange(10**7)}.jpg" for _ in range(2))
    keywords = ", ".join(rng.choices(WORDS, k=8))
    values = (
        str(100000 + n),
        f"KR-{rng.randrange(100000):05d}",
        title,
        rng.choice(CATEGORIES),
        brand,
        f"{price // 100},{price % 100:02d}",
        f"{price * 6 // 500},{price % 100:02d}" if n % 3 == 0 else "",
        str(rng.randrange(500)),
        description,
        features,
        images,
        keywords,
    )
    return ";".join(field(v) for v in values) + "\r\n"


LATIN_LETTERS = dict(zip("абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
                         "a b v g d e e zh z i y k l m n o p r s t u f kh ts ch sh sch  y  e yu ya".split(" ")))


def transliterate(text):
    out = []
    for c in text:
        latin = LATIN_LETTERS.get(c.lower())
        if latin is None:
            out.append(c)
        else:
            out.append(latin.capitalize() if c.isupper() else latin)
    return "".join(out)


def main():
    args = sys.argv[1:]
    latin = "--latin" in args
    args = [a for a in args if a != "--latin"]
    if not args:
        sys.exit(__doc__)
    rows = int(args[1]) if len(args) > 1 else 1_000_000
    rng = random.Random(20261212)
    with open(args[0], "wb") as out:
        out.write(b"\xef\xbb\xbf")
        chunk = []
        for n in range(1, rows + 1):
            chunk.append(transliterate(row(rng, n)) if latin else row(rng, n))
            if len(chunk) == 10000:
                out.write("".join(chunk).encode("utf-8"))
                chunk.clear()
        out.write("".join(chunk).encode("utf-8"))


if __name__ == "__main__":
    main()
