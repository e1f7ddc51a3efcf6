#include <QCoreApplication>
#include <gtest/gtest.h>

// The test talks to the program through Qt's sockets and processes, which want an application
// object; no window of its own ever shows.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
