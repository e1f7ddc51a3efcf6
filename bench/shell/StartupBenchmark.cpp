// bench_startup [runs]
// Starts Quilla and a bare Qt window program alternately, timing each from the start of the
// process to its first drawn window ("painted" on its output), and prints both medians and
// their ratio. The goal: Quilla within 1.5 times the bare program.
//
// Each Quilla run gets a fresh settings file and a runtime folder of its own, so it neither
// meets a running copy nor depends on the user's settings. Without a display the programs run
// on the offscreen platform.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTimeoutMs = 30000;

// Milliseconds from start to "painted", or a negative number when the run failed.
double TimeOneStart(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray output;
    double painted = -1;
    while (painted < 0 && process.waitForReadyRead(kTimeoutMs)) {
        output += process.readAllStandardOutput();
        if (output.contains("painted")) {
            painted = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitCode() == 0 ? painted : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QTemporaryDir scratch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("QT_QPA_PLATFORM") && !environment.contains("DISPLAY") &&
        !environment.contains("WAYLAND_DISPLAY")) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    environment.insert("QUILLA_QUIT_WHEN_PAINTED", "1");
    environment.insert("XDG_RUNTIME_DIR", scratch.path());

    const QString quilla = QStringLiteral(QUILLA_BENCH_PROGRAM);
    const QString bare = QStringLiteral(QUILLA_BENCH_BARE_PROGRAM);
    std::vector<double> quillaTimes;
    std::vector<double> bareTimes;
    // One start of each first, unmeasured, so that both find their libraries in the cache.
    for (int run = -1; run < runs; ++run) {
        QProcessEnvironment quillaEnvironment = environment;
        quillaEnvironment.insert("QUILLA_SETTINGS_FILE",
                                 scratch.filePath(QStringLiteral("run%1.ini").arg(run + 1)));
        const double quillaMs = TimeOneStart(quilla, quillaEnvironment);
        const double bareMs = TimeOneStart(bare, environment);
        if (quillaMs < 0 || bareMs < 0) {
            std::fprintf(stderr, "bench_startup: a start failed (quilla %.1f, bare %.1f)\n",
                         quillaMs, bareMs);
            return 1;
        }
        if (run >= 0) {
            quillaTimes.push_back(quillaMs);
            bareTimes.push_back(bareMs);
        }
    }

    const double quillaMedian = Median(quillaTimes);
    const double bareMedian = Median(bareTimes);
    const double ratio = quillaMedian / bareMedian;
    std::printf("platform: %s, %d runs each\n",
                qPrintable(environment.value("QT_QPA_PLATFORM", "default")), runs);
    std::printf("quilla to drawn main window:  median %7.1f ms  (min %7.1f, max %7.1f)\n",
                quillaMedian, *std::min_element(quillaTimes.begin(), quillaTimes.end()),
                *std::max_element(quillaTimes.begin(), quillaTimes.end()));
    std::printf("bare Qt window to drawn:      median %7.1f ms  (min %7.1f, max %7.1f)\n",
                bareMedian, *std::min_element(bareTimes.begin(), bareTimes.end()),
                *std::max_element(bareTimes.begin(), bareTimes.end()));
    std::printf("ratio %.2f (goal: at most 1.50) %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
