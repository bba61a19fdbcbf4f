// Found first as libXft.so.2 by a program under test: a library of that name without Xft's calls, as a broken
// installation leaves it.
extern "C" int brokenXft()
{
    return 0;
}
