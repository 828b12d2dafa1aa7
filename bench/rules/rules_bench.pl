#!/usr/bin/perl
# The substitutions of bench_rules' rule list written in perl, for the ratio the bench prints.
# Usage: rules_bench.pl [--case-sensitive] CELLS OUT: CELLS holds one cell a line (UTF-8); OUT gets the
# results in the same order. Prints the seconds the substitutions took (reading and writing the files
# left out). The engine runs the list ignoring case, as the substitutions here do by default; with
# --case-sensitive they match exact case only, which perl does faster and which gives the same texts
# on these cells.
use strict;
use warnings;
use utf8;
use Time::HiRes qw(time);

my $exactCase = @ARGV && $ARGV[0] eq '--case-sensitive';
shift @ARGV if $exactCase;
my ($in, $out) = @ARGV;
my $i = $exactCase ? '' : '(?i)';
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
my @plainRe = map { [qr/$i\Q$_->[0]\E/, $_->[1]] } @plain;
my ($li, $ul, $p, $sku, $price, $samsung, $smartphone, $pack, $colour) = (
    qr/$i<li>(.*?)<\/li>/s, qr/$i<ul>(.*?)<\/ul>/s, qr/$i<p>(.*?)<\/p>/s, qr/${i}SKU A-(.*?);/s,
    qr/${i}price (.*?)\.90/s, qr/${i}Samsung(.*?)GB/s, qr/$i^Smartphone/, qr/${i}Pack size: (.*?) pcs/s,
    qr/$i^(.*)Warranty(.*)Colour:/s);

my $start = time;
for (@cells) {
    for my $rule (@plainRe) {
        my $with = $rule->[1];
        s/$rule->[0]/$with/g;
    }
    # Wildcard rules: each "{skip}" takes the shortest stretch up to the next literal.
    s/$li/• $1; /g;
    s/$ul/$1/g;
    s/$p/$1/g;
    s/\((.*?)\)/[$1]/gs;
    s/$sku/SKU $1;/g;
    s/$price/price $1/g;
    s/$samsung/Samsung$1Gb/;
    s/$smartphone/Phone/;
    s/$pack/Pack: $1/g;
    s/$colour/$1Colour:$2Warranty/;  # the last "Colour:", the last "Warranty" before it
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
