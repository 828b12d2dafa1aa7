/*
 * Entry point for tests without widgets: the home isolation comes before Qt and GoogleTest.
 */
#include "support/test_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    const korvel::TestHome home;
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
