#!/usr/bin/perl
# The substitutions of bench_rules' rule list written in perl, for the ratio the bench prints.
# Usage: rules_bench.pl CELLS OUT: CELLS holds one cell a line (UTF-8); OUT gets the results in the same
# order. Prints the seconds the substitutions took (reading and writing the files left out).
use strict;
use warnings;
use utf8;
use Time::HiRes qw(time);

my ($in, $out) = @ARGV;
open(my $fh, '<:encoding(UTF-8)', $in) or die "$in: $!";
chomp(my @cells = <$fh>);
close($fh);

# Plain rules in the list's order: case is ignored, as the bench runs the engine.
my @plain = (
    ['черный', 'Black'], ['белый', 'White'], ['красный', 'Red'], ['синий', 'Blue'], ['серый', 'Grey'],
    ['зеленый', 'Green'], ['руб.', '₽'], ['Смартфон', 'Smartphone'], ['Чайник', 'Kettle'],
    ['Пылесос', 'Vacuum cleaner'], ['Утюг', 'Iron'], ['Наушники', 'Headphones'], ['Блендер', 'Blender'],
    ['Гарантия', 'Warranty'], ['мес.', 'months'], ['Доставка по России.', 'Delivery across Russia.'],
    ['Кол-во в упаковке', 'Pack size'], ['шт.', 'pcs'], ['цена', 'price'], ['Цвет', 'Colour'],
    ['новинка', 'new'], ['арт.', 'SKU'],
);
push @plain, ["слово$_", "word$_"] for 0 .. 49 - @plain;
my @plainRe = map { [qr/\Q$_->[0]\E/i, $_->[1]] } @plain;

my $start = time;
for (@cells) {
    for my $rule (@plainRe) {
        my $with = $rule->[1];
        s/$rule->[0]/$with/g;
    }
    # Wildcard rules: each "{skip}" takes the shortest stretch up to the next literal.
    s/<li>(.*?)<\/li>/• $1; /gis;
    s/<ul>(.*?)<\/ul>/$1/gis;
    s/<p>(.*?)<\/p>/$1/gis;
    s/\((.*?)\)/[$1]/gs;
    s/SKU A-(.*?);/SKU $1;/gis;
    s/price (.*?)\.90/price $1/gis;
    s/Samsung(.*?)GB/Samsung$1Gb/is;
    s/^Smartphone/Phone/i;
    s/Pack size: (.*?) pcs/Pack: $1/gis;
    s/^(.*)Warranty(.*)Colour:/$1Colour:$2Warranty/si;  # the last "Colour:", the last "Warranty" before it
    # "re:" rules: the expression decides the case.
    s/\s{2,}/ /g;
    s/(\d+)GB/$1 ГБ/g;
    s/(\d+),(\d+)/$1.$2/g;
    s/^\s+//;
    s/\s+$//;
}
my $seconds = time - $start;

open(my $oh, '>:encoding(UTF-8)', $out) or die "$out: $!";
print $oh "$_\n" for @cells;
close($oh);
printf "%.3f\n", $seconds;
