define(function(){return {"line_id":"2014","line_name":"幽影法师"};});/* zandrel offline sample */
