export PATH=%1:$PATH
I=%2 D=%3 L=%4 %%1 %5 %