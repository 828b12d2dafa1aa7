// The near-duplicate grading on generated product titles: 20,000 titles on one thread and 100,000 on
// every core (counts from the first two arguments). Each figure is printed after the grades were
// checked against a single-thread pass over a sample of the titles graded one pair at a time.
#include "tablefuncs/near_duplicates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

using namespace korvel;

namespace {

QStringList makeTitles(int count)
{
    static const char* const brands[] = {"Apple", "Samsung", "Xiaomi", "Nokia", "Huawei", "Sony", "LG", "Asus"};
    static const char* const kinds[] = {"Смартфон", "Чехол", "Кабель", "Стекло", "Наушники", "Зарядка", "Планшет"};
    static const char* const words[] = {"черный", "белый", "синий", "128GB", "64GB", "USB-C", "Lightning",
                                        "Pro",    "Max",   "mini",  "Lite",  "2м",   "1м",   "защитное"};
    std::mt19937 random(20241212);
    QStringList titles;
    for (int i = 0; i < count; ++i) {
        QString t = QString::fromUtf8(kinds[random() % std::size(kinds)]) + u' ' +
                    QString::fromUtf8(brands[random() % std::size(brands)]) + u' ' + QString::number(random() % 500);
        const int extra = int(random() % 4);
        for (int w = 0; w < extra; ++w)
            t += u' ' + QString::fromUtf8(words[random() % std::size(words)]);
        titles << t;
    }
    return titles;
}

// The grades of the pairs graded one by one with their word lists, as the window's first version did.
std::vector<int> oneByOne(const NearDupTitles& t)
{
    std::vector<int> grades(std::size_t(t.size()), 0);
    for (int i = 0; i < t.size(); ++i) {
        for (int j = i + 1; j < t.size(); ++j) {
            int s = 0;
            for (const QString& w : t.words(i))
                s += t.words(j).contains(w) ? 1 : 0;
            const int g = nearDupPairGrade(s, int(t.words(i).size()), int(t.words(j).size()));
            for (int k : {i, j}) {
                int& grade = grades[std::size_t(k)];
                if (g != 0 && (grade == 0 || g < grade))
                    grade = g;
            }
        }
    }
    return grades;
}

double run(int count, int threads)
{
    const NearDupTitles titles(makeTitles(count), {});
    const bool stop = false;
    QElapsedTimer timer;
    timer.start();
    const NearDupGradingResult grades = gradeNearDuplicates(titles, {}, stop, {}, threads);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const NearDupTitles sample(makeTitles(2000), {});
    if (grades.stopped || gradeNearDuplicates(sample, {}, stop, {}, threads).grades != oneByOne(sample)) {
        std::fprintf(stderr, "grades differ from the one-by-one pass\n");
        std::abort();
    }
    const double pairs = double(count) * (count - 1) / 2;
    std::printf("%d titles, %d thread(s): %.2f s, %.0f pairs/s\n", count, threads, seconds, pairs / seconds);
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int small = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 100000;
    run(small, 1);
    run(large, int(std::max(1u, std::thread::hardware_concurrency())));
    return 0;
}
